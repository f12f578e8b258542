/*
 * Writes a frame out as a flat run of bytes and builds it again from one. No tags or lengths stand
 * between the fields, so the reader must take them in the order and widths in which the writer
 * puts them down. A change to either function has to be matched in the other and in kRecordBytes,
 * the size the reader insists on.
 */
#include "platform/web/frame_record.h"

#include <algorithm>

namespace web {

namespace {

constexpr std::size_t kNumberBytes = 8;
// The 1 is the adapter, the 5 the four cursor numbers and the shown flag, the 16 the attribute
// palette, and 256 * 3 the DAC's r, g and b.
constexpr std::size_t kRecordBytes =
    1 + kNumberBytes + pc::kTextBytes + 5 + 16 + 256 * 3 + pc::kFontBytes;

}  // namespace

std::vector<std::uint8_t> RecordFrame(const pc::Frame& frame) {
  std::vector<std::uint8_t> out;
  out.reserve(kRecordBytes);
  out.push_back(static_cast<std::uint8_t>(frame.adapter));
  for (std::size_t i = 0; i < kNumberBytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(frame.number >> (8 * i)));
  }
  out.insert(out.end(), frame.text.begin(), frame.text.end());
  for (const int value :
       {frame.cursorColumn, frame.cursorRow, frame.cursorStart, frame.cursorEnd}) {
    // One byte each, so only 0 to 255 come back unchanged.
    out.push_back(static_cast<std::uint8_t>(value));
  }
  out.push_back(frame.cursorVisible ? 1 : 0);
  out.insert(out.end(), frame.attributePalette.begin(), frame.attributePalette.end());
  for (const pc::DacEntry& entry : frame.dac) {
    out.insert(out.end(), {entry.r, entry.g, entry.b});
  }
  out.insert(out.end(), frame.font.begin(), frame.font.end());
  return out;
}

std::optional<pc::Frame> ReadFrameRecord(std::span<const std::uint8_t> bytes) {
  // The size is compared first, so bytes[0] is not read from an empty span. The exact match also
  // lets the reads below go on without checks of their own.
  if (bytes.size() != kRecordBytes || bytes[0] > static_cast<std::uint8_t>(pc::Adapter::Mda)) {
    return std::nullopt;
  }
  pc::Frame frame;
  auto at = bytes.begin();
  frame.adapter = static_cast<pc::Adapter>(*at++);
  frame.number = 0;
  for (std::size_t i = 0; i < kNumberBytes; ++i) {
    // Widened before the shift: the last byte moves up 56 bits, too far for an int.
    frame.number |= static_cast<std::uint64_t>(*at++) << (8 * i);
  }
  std::copy_n(at, frame.text.size(), frame.text.begin());
  at += static_cast<std::ptrdiff_t>(frame.text.size());
  frame.cursorColumn = *at++;
  frame.cursorRow = *at++;
  frame.cursorStart = *at++;
  frame.cursorEnd = *at++;
  frame.cursorVisible = *at++ != 0;
  std::copy_n(at, frame.attributePalette.size(), frame.attributePalette.begin());
  at += static_cast<std::ptrdiff_t>(frame.attributePalette.size());
  for (pc::DacEntry& entry : frame.dac) {
    entry = {at[0], at[1], at[2]};
    at += 3;
  }
  std::copy_n(at, frame.font.size(), frame.font.begin());
  return frame;
}

}  // namespace web
