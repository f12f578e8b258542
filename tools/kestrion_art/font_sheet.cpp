/*
 * Draws a font as a picture by asking, for each output pixel, which dot of the unscaled sheet it
 * falls on. SheetDot answers from the font bytes or with the grid colour, so no glyph is ever
 * copied as a block.
 */
#include "tools/kestrion_art/font_sheet.h"

#include <cstddef>

namespace {

constexpr int kGlyphsPerLine = 16;
constexpr int kPitchX = 8 + 1;
constexpr int kPitchY = pc::kGlyphHeight + 1;
constexpr pc::Rgb kGrid{0x55, 0x55, 0x55};
constexpr pc::Rgb kDot{0xFF, 0xFF, 0xFF};

// The colour at a position of the sheet before scaling.
pc::Rgb SheetDot(const std::array<std::uint8_t, pc::kFontBytes>& font, int x, int y) {
  // The first dot of each pitch is grid and comes out as -1. At x = 100, y = 69 both are 0, in
  // column 11 and row 4, so the code is 4 * 16 + 11 = 75.
  const int dot = x % kPitchX - 1, line = y % kPitchY - 1;
  if (dot < 0 || line < 0) return kGrid;
  const int code = y / kPitchY * kGlyphsPerLine + x / kPitchX;
  const std::uint8_t dots = font[static_cast<std::size_t>(code * pc::kGlyphHeight + line)];
  return ((dots << dot) & 0x80) != 0 ? kDot : pc::Rgb{};
}

}  // namespace

drawing::Picture FontSheet(const std::array<std::uint8_t, pc::kFontBytes>& font) {
  // The extra dot closes the grid at the right and bottom.
  const int width = kGlyphsPerLine * kPitchX + 1, height = kGlyphsPerLine * kPitchY + 1;
  drawing::Picture sheet{width * kFontSheetScale, height * kFontSheetScale, {}};
  sheet.pixels.reserve(static_cast<std::size_t>(sheet.width * sheet.height));
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const int sheetX = x / kFontSheetScale, sheetY = y / kFontSheetScale;
      sheet.pixels.push_back(
          sheetX == width - 1 || sheetY == height - 1 ? kGrid : SheetDot(font, sheetX, sheetY));
    }
  }
  return sheet;
}
