/*
 * Checks for tests that judge recorded video output by its timing and by what reaches the screen.
 * The trace checks return a gtest AssertionResult whose message names the first offending write or
 * byte. The cell readers turn a screen position into a byte offset through CellOffset, so they
 * share its 1-based columns and rows.
 */
#include "display/testing/video_checks.h"

#include "platform/pc/timing.h"
#include "resources/palette.h"

namespace video_checks {

namespace {

// The status poll and the index write before the data each take a bus cycle.
constexpr std::uint64_t kMaxDotsAfterRetrace = 5 * pc::timing::kDotClockHz / 1'000'000;

// Cells take two bytes, character then attribute: column 1, row 1 is offset 0, column 2 is offset
// 2. A column or row of 0 would fall before the cell meant.
std::size_t CellOffset(int column, int row) {
  return static_cast<std::size_t>(((row - 1) * pc::kColumns + column - 1) * 2);
}

}  // namespace

std::array<pc::DacEntry, 256> ScreenPaletteDac() {
  std::array<pc::DacEntry, 256> dac;
  for (std::size_t i = 0; i < dac.size(); ++i) {
    // ScreenPalette stores planes: 256 reds, then 256 greens, then 256 blues.
    dac[i] = {ScreenPalette[i], ScreenPalette[256 + i], ScreenPalette[512 + i]};
  }
  return dac;
}

testing::AssertionResult OneAFrameJustAfterRetrace(const std::vector<pc::TraceEvent>& writes) {
  namespace t = pc::timing;
  const std::uint64_t retraceEnd = t::kRetraceEndLine * t::kDotsPerLine;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const std::uint64_t dots = t::DotsAt(writes[i].at);
    const std::uint64_t inFrame = dots % t::kDotsPerFrame;
    // The first test guards the second: unsigned subtraction would wrap if inFrame were below
    // retraceEnd.
    if (inFrame < retraceEnd || inFrame - retraceEnd > kMaxDotsAfterRetrace) {
      return testing::AssertionFailure() << "write " << i << " at dot " << inFrame
                                         << " of its frame, retrace ends at dot " << retraceEnd;
    }
    // Both a second write in one frame and a skipped frame fail here.
    if (i > 0 && t::FrameAt(writes[i].at) != t::FrameAt(writes[i - 1].at) + 1) {
      return testing::AssertionFailure()
             << "write " << i << " in frame " << t::FrameAt(writes[i].at) << ", the one before in "
             << t::FrameAt(writes[i - 1].at);
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult AllBytesAre(const pc::TraceEvent& write, std::uint8_t value) {
  for (std::size_t i = 0; i < write.bytes.size(); ++i) {
    if (write.bytes[i] != value) {
      return testing::AssertionFailure()
             << "byte " << i << " is " << int(write.bytes[i]) << ", not " << int(value);
    }
  }
  return testing::AssertionSuccess();
}

std::uint8_t CharacterAt(const pc::Frame& frame, int column, int row) {
  return frame.text[CellOffset(column, row)];
}

std::uint8_t AttributeAt(const pc::Frame& frame, int column, int row) {
  return AttributeAt(frame.text, column, row);
}

std::uint8_t AttributeAt(const std::array<std::uint8_t, pc::kTextBytes>& cells, int column,
                         int row) {
  return cells[CellOffset(column, row) + 1];
}

}  // namespace video_checks
