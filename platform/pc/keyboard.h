#pragma once

#include <cstdint>

namespace pc {

// A key as the keyboard BIOS buffers it: the character code (0 for an
// extended key) and the scan code of the key that gave it.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace pc
