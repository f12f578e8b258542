#include "platform/pc/frame.h"

#include "platform/pc/ega_colours.h"

namespace pc {

namespace {

Rgb To8Bit(DacEntry c) {
  return Rgb{DacTo8Bit(c.r), DacTo8Bit(c.g), DacTo8Bit(c.b)};
}

// CGA RGBI: two-thirds for a colour bit, one third more for intensity;
// colour 6 has its green halved to make brown rather than dark yellow.
Rgb CgaColour(int i) {
  const auto component = [i](int bit) {
    return static_cast<std::uint8_t>(((i >> bit) & 1) * 0xAA + ((i >> 3) & 1) * 0x55);
  };
  Rgb c{component(2), component(1), component(0)};
  if (i == 6) c.g = 0x55;
  return c;
}

// MDA has no colours: a foreground with no colour bits is dark, any other
// is the normal green, and the intensity bit makes it bright.
Rgb MdaShade(int i) {
  if ((i & 7) == 0) return Rgb{};
  return (i & 8) != 0 ? Rgb{0x55, 0xFF, 0x55} : Rgb{0x00, 0xAA, 0x00};
}

}  // namespace

std::array<Rgb, 16> TextColours(const Frame& frame) {
  std::array<Rgb, 16> colours{};
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t reg = frame.attributePalette[static_cast<std::size_t>(i)] & 0x3F;
    switch (frame.adapter) {
      case Adapter::Vga:
        colours[static_cast<std::size_t>(i)] = To8Bit(frame.dac[reg]);
        break;
      case Adapter::Ega:
        colours[static_cast<std::size_t>(i)] = To8Bit(EgaColour(reg));
        break;
      case Adapter::Cga:
        colours[static_cast<std::size_t>(i)] = CgaColour(i);
        break;
      case Adapter::Mda:
        colours[static_cast<std::size_t>(i)] = MdaShade(i);
        break;
    }
  }
  return colours;
}

}  // namespace pc
