#include "resources/palette.h"

#include <cstddef>

#include "platform/pc/ega_colours.h"

namespace {

using Colour = pc::DacEntry;

// The mode 3 colours, but for three entries: entry 2 (text colour 2) is
// cyan, entry 40 a grey-green and entry 41 a sky blue.
constexpr Colour PaletteColour(int n) {
  switch (n) {
    case 2:
      return {0, 42, 42};
    case 40:
      return {21, 30, 21};
    case 41:
      return {21, 40, 63};
    default:
      return n < 64 ? pc::EgaColour(static_cast<std::uint8_t>(n)) : Colour{0, 0, 0};
  }
}

constexpr std::array<std::uint8_t, 768> BuildPalette() {
  std::array<std::uint8_t, 768> planes{};
  for (std::size_t n = 0; n < 256; ++n) {
    const Colour colour = PaletteColour(static_cast<int>(n));
    planes[n] = colour.r;
    planes[256 + n] = colour.g;
    planes[512 + n] = colour.b;
  }
  return planes;
}

}  // namespace

const std::array<std::uint8_t, 768> ScreenPalette = BuildPalette();
