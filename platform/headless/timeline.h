#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/scan_codes.h"
#include "platform/pc/timing.h"

namespace headless {

// A key pressed at a moment of machine time, or Ctrl-Break.
struct TimedKey {
  enum class Kind : std::uint8_t { Key, CtrlBreak };
  pc::timing::Nanoseconds at = 0;
  Kind kind = Kind::Key;
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t scanCode = 0;
};

// Keys in the order they are pressed. Each key is pressed `gap` after the
// previous one (0 by default: all at once, as typed ahead; the first at 0);
// At and After set the moment of the next key instead.
class Timeline {
 public:
  Timeline& At(std::uint64_t milliseconds);     // the next key at this moment
  Timeline& After(std::uint64_t milliseconds);  // the next key this long after the last
  Timeline& Gap(std::uint64_t milliseconds);    // spacing before each key that follows

  Timeline& Key(std::uint8_t character);      // a key with a character code
  Timeline& Text(std::string_view text);      // one key per byte
  Timeline& Extended(std::uint8_t scanCode);  // a 0 prefix, then the scan code
  Timeline& Enter() { return Key(13); }
  Timeline& Escape() { return Key(27); }
  Timeline& Backspace() { return Key(8); }
  Timeline& Up() { return Extended(pc::scan_code::kUp); }
  Timeline& Down() { return Extended(pc::scan_code::kDown); }
  Timeline& Left() { return Extended(pc::scan_code::kLeft); }
  Timeline& Right() { return Extended(pc::scan_code::kRight); }
  Timeline& Insert() { return Extended(pc::scan_code::kInsert); }
  Timeline& Delete() { return Extended(pc::scan_code::kDelete); }
  Timeline& CtrlBreak();

  const std::vector<TimedKey>& keys() const { return keys_; }

 private:
  void Push(TimedKey key);

  std::vector<TimedKey> keys_;
  std::optional<pc::timing::Nanoseconds> next_;  // set by At and After
  pc::timing::Nanoseconds gap_ = 0;
};

}  // namespace headless
