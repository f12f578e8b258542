#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/adapter.h"

namespace pc {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kTextBytes = kColumns * kRows * 2;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kFontBytes = 256 * kGlyphHeight;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One DAC entry: three 6-bit components.
struct DacEntry {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const DacEntry&, const DacEntry&) = default;
};

// Everything a face needs to show one emulated frame: what the adapter would
// scan out at that moment. Faces draw from this alone.
struct Frame {
  Adapter adapter = Adapter::Vga;
  std::uint64_t number = 0;                     // frames since power-on; drives blink
  std::array<std::uint8_t, kTextBytes> text{};  // character, attribute pairs
  int cursorColumn = 0;                         // 0-based
  int cursorRow = 0;
  int cursorStart = 13;  // scan lines of the 16-line cell
  int cursorEnd = 14;
  bool cursorVisible = true;
  std::array<std::uint8_t, 16> attributePalette{};  // attribute controller registers 0-15
  std::array<DacEntry, 256> dac{};
  std::array<std::uint8_t, kFontBytes> font{};  // 256 glyphs, 16 rows, bit 7 leftmost
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The sixteen text colours as the adapter shows them: through the attribute
// controller and the DAC on VGA, the fixed 64-colour set on EGA, the RGBI
// colours on CGA and shades of green on MDA.
std::array<Rgb, 16> TextColours(const Frame& frame);

// A 6-bit DAC component as an 8-bit intensity, rounded.
constexpr std::uint8_t DacTo8Bit(std::uint8_t c) {
  return static_cast<std::uint8_t>((c * 255 + 31) / 63);
}

}  // namespace pc
