#include "resources/palette.h"

#include <cstddef>

namespace {

struct Colour {
  std::uint8_t red, green, blue;
};

// The EGA's 64 colours: each of red, green and blue is 42 for its primary bit
// (2, 1, 0) plus 21 for its secondary bit (5, 4, 3).
constexpr Colour EgaColour(int n) {
  const auto level = [n](int primary, int secondary) {
    return static_cast<std::uint8_t>(42 * ((n >> primary) & 1) + 21 * ((n >> secondary) & 1));
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// Three entries differ from the EGA layout: entry 2 (text colour 2) is cyan,
// entry 40 a grey-green and entry 41 a sky blue.
constexpr Colour PaletteColour(int n) {
  switch (n) {
    case 2:
      return {0, 42, 42};
    case 40:
      return {21, 30, 21};
    case 41:
      return {21, 40, 63};
    default:
      return n < 64 ? EgaColour(n) : Colour{0, 0, 0};
  }
}

constexpr std::array<std::uint8_t, 768> BuildPalette() {
  std::array<std::uint8_t, 768> planes{};
  for (std::size_t n = 0; n < 256; ++n) {
    const Colour colour = PaletteColour(static_cast<int>(n));
    planes[n] = colour.red;
    planes[256 + n] = colour.green;
    planes[512 + n] = colour.blue;
  }
  return planes;
}

}  // namespace

const std::array<std::uint8_t, 768> ScreenPalette = BuildPalette();
