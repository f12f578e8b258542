#include "platform/pc/rom_font.h"

// Stand-in character generator until the drawn ROM font is compiled in:
// blocks and shades as they are, every other printable code a hollow box.
namespace pc {

namespace {

std::array<std::uint8_t, 4096> BuildFont() {
  std::array<std::uint8_t, 4096> font{};
  const auto rows = [&font](int code, int first, int last, std::uint8_t bits) {
    for (int row = first; row <= last; ++row) font[code * 16 + row] = bits;
  };
  for (int code = 0x21; code < 0x7F; ++code) {
    rows(code, 2, 2, 0x7E);
    rows(code, 3, 11, 0x42);
    rows(code, 12, 12, 0x7E);
  }
  for (int row = 0; row < 16; ++row) {
    font[0xB0 * 16 + row] = row % 2 ? 0x22 : 0x88;
    font[0xB1 * 16 + row] = row % 2 ? 0x55 : 0xAA;
    font[0xB2 * 16 + row] = row % 2 ? 0xDD : 0x77;
  }
  rows(0xDB, 0, 15, 0xFF);
  rows(0xDC, 8, 15, 0xFF);
  rows(0xDD, 0, 15, 0xF0);
  rows(0xDE, 0, 15, 0x0F);
  rows(0xDF, 0, 7, 0xFF);
  return font;
}

}  // namespace

const std::array<std::uint8_t, 4096>& RomFont() {
  static const std::array<std::uint8_t, 4096> font = BuildFont();
  return font;
}

}  // namespace pc
