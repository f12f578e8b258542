// Stand-in character generator while rom_font.txt is not yet drawn: blocks
// and shades as they are, every other printable code a hollow box.
#include <array>
#include <cstdint>

namespace pc {

namespace {

constexpr std::array<std::uint8_t, 4096> StandInFont() {
  std::array<std::uint8_t, 4096> font{};
  const auto rows = [&font](int code, int first, int last, std::uint8_t bits) {
    for (int row = first; row <= last; ++row)
      font[static_cast<std::size_t>(code * 16 + row)] = bits;
  };
  for (int code = 0x21; code < 0x7F; ++code) {
    rows(code, 2, 2, 0x7E);
    rows(code, 3, 11, 0x42);
    rows(code, 12, 12, 0x7E);
  }
  for (int row = 0; row < 16; ++row) {
    rows(0xB0, row, row, row % 2 ? 0x22 : 0x88);
    rows(0xB1, row, row, row % 2 ? 0x55 : 0xAA);
    rows(0xB2, row, row, row % 2 ? 0xDD : 0x77);
  }
  rows(0xDB, 0, 15, 0xFF);
  rows(0xDC, 8, 15, 0xFF);
  rows(0xDD, 0, 15, 0xF0);
  rows(0xDE, 0, 15, 0x0F);
  rows(0xDF, 0, 7, 0xFF);
  return font;
}

}  // namespace

extern const std::array<std::uint8_t, 4096> kRomFont;
constinit const std::array<std::uint8_t, 4096> kRomFont = StandInFont();

}  // namespace pc
