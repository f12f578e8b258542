#include "tools/kestrion_art/font_sheet.h"

#include <cstddef>

namespace {

constexpr int kGlyphsPerLine = 16;
constexpr int kPitchX = 8 + 1;
constexpr int kPitchY = pc::kGlyphHeight + 1;
constexpr pc::Rgb kGrid{0x55, 0x55, 0x55};
constexpr pc::Rgb kDot{0xFF, 0xFF, 0xFF};

}  // namespace

pc::Picture FontSheet(const std::array<std::uint8_t, pc::kFontBytes>& font) {
  pc::Picture sheet{kGlyphsPerLine * kPitchX + 1, kGlyphsPerLine * kPitchY + 1, {}};
  sheet.pixels.assign(static_cast<std::size_t>(sheet.width * sheet.height), kGrid);
  for (int code = 0; code < 256; ++code) {
    const int left = code % kGlyphsPerLine * kPitchX + 1;
    const int top = code / kGlyphsPerLine * kPitchY + 1;
    for (int line = 0; line < pc::kGlyphHeight; ++line) {
      const std::uint8_t dots = font[static_cast<std::size_t>(code * pc::kGlyphHeight + line)];
      for (int dot = 0; dot < 8; ++dot) {
        const std::size_t at = static_cast<std::size_t>((top + line) * sheet.width + left + dot);
        sheet.pixels[at] = ((dots << dot) & 0x80) != 0 ? kDot : pc::Rgb{};
      }
    }
  }
  return sheet;
}
