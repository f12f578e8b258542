#include "platform/pc/rom_font.h"

namespace pc {

// Compiled from rom_font.txt at build time.
extern const std::array<std::uint8_t, 4096> kRomFont;

const std::array<std::uint8_t, 4096>& RomFont() {
  return kRomFont;
}

}  // namespace pc
