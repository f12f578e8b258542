// Any bytes a terminal might send: only keys a PC keyboard can give come
// out, no more of them than bytes went in, and how the bytes were split
// into reads changes nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/pc_scan_codes.h"
#include "platform/terminal/key_decoder.h"

namespace {

using terminal::Input;

bool IsPcInput(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Key:
      return input.character != 0 || IsExtendedScanCode(input.scanCode);
    case Input::Kind::CtrlBreak:
    case Input::Kind::SynchronizedOutput:
    case Input::Kind::DeviceAttributes:
    case Input::Kind::Suspend:
      return input.character == 0 && input.scanCode == 0 && input == Input{input.kind};
    case Input::Kind::PaletteEntry:
    case Input::Kind::DefaultBackground:
      return input.character == 0 && input.scanCode == 0;
  }
  return false;
}

std::vector<Input> Decode(std::span<const std::uint8_t> bytes, bool oneByteAtATime) {
  // With Ctrl-Z the suspend key, as a terminal's modes have it.
  terminal::KeyDecoder decoder(terminal::Charset::Utf8, terminal::Sender::Terminal, 0x1A);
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
