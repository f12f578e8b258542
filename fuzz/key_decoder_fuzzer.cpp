// Any bytes a terminal might send: only keys a PC keyboard can give come
// out, no more of them than bytes went in, and how the bytes were split
// into reads changes nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/terminal/key_decoder.h"

namespace {

using terminal::Input;

// Scan codes that the enhanced keyboard BIOS delivers with 0 as the
// character: Shift+Tab, Alt with a letter or the top row's keys, F1-F10 alone and with Shift, Ctrl
// and Alt, the grey keys alone and with Ctrl or Alt, F11 and F12 with all of them.
bool IsExtendedScanCode(std::uint8_t code) {
  struct Range {
    std::uint8_t first, last;
  };
  constexpr Range kExtended[] = {
      {0x0F, 0x0F},  // Shift+Tab
      {0x10, 0x19},  // Alt + Q-P
      {0x1E, 0x26},  // Alt + A-L
      {0x2C, 0x32},  // Alt + Z-M
      {0x3B, 0x44},  // F1-F10
      {0x47, 0x49},  // Home, Up, Page Up
      {0x4B, 0x4B},  // Left
      {0x4D, 0x4D},  // Right
      {0x4F, 0x53},  // End, Down, Page Down, Insert, Delete
      {0x54, 0x71},  // Shift, Ctrl, Alt + F1-F10
      {0x73, 0x77},  // Ctrl + Left, Right, End, Page Down, Home
      {0x78, 0x83},  // Alt + 1-9, 0, -, =
      {0x84, 0x8D},  // Ctrl+Page Up, F11, F12 and their Shift, Ctrl, Alt; Ctrl+Up
      {0x91, 0x94},  // Ctrl + Down, Insert, Delete, Tab
      {0x97, 0x99},  // Alt + Home, Up, Page Up
      {0x9B, 0x9B},  // Alt+Left
      {0x9D, 0x9D},  // Alt+Right
      {0x9F, 0xA3},  // Alt + End, Down, Page Down, Insert, Delete
      {0xA5, 0xA5},  // Alt+Tab
  };
  for (const Range& range : kExtended)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

bool IsPcInput(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Key:
      return input.character != 0 || IsExtendedScanCode(input.scanCode);
    case Input::Kind::CtrlBreak:
    case Input::Kind::SynchronizedOutput:
    case Input::Kind::DeviceAttributes:
      return input.character == 0 && input.scanCode == 0 && input == Input{input.kind};
    case Input::Kind::PaletteEntry:
    case Input::Kind::DefaultBackground:
      return input.character == 0 && input.scanCode == 0;
  }
  return false;
}

std::vector<Input> Decode(std::span<const std::uint8_t> bytes, bool oneByteAtATime) {
  terminal::KeyDecoder decoder;
  std::vector<Input> out;
  if (oneByteAtATime) {
    for (std::size_t i = 0; i < bytes.size(); ++i) decoder.Feed(bytes.subspan(i, 1), out);
  } else {
    decoder.Feed(bytes, out);
  }
  decoder.Expire(out);
  Require(!decoder.Pending(), "nothing is pending after the wait");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::vector<Input> whole = Decode(bytes, false);
  Require(whole.size() <= size, "no more keys than bytes");
  for (const Input& input : whole) Require(IsPcInput(input), "only keys a PC keyboard gives");
  Require(Decode(bytes, true) == whole, "the same keys however the bytes are split");
  return 0;
}
