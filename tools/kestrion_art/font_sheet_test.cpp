/*
 * Draws a font that is blank but for one row of one glyph, then probes the sheet around it. This
 * pins down the order of codes, the order of dots and the place of the grid lines.
 */
#include "tools/kestrion_art/font_sheet.h"

#include <gtest/gtest.h>

namespace {

TEST(FontSheetTest, GlyphSitsInItsGridCellOnSixteenBySixteen) {
  std::array<std::uint8_t, pc::kFontBytes> font{};
  constexpr int kCode = 0x4B;  // row 4, column 11 of the sheet
  // The outermost dots are set, so a glyph shifted sideways by one would show.
  constexpr std::uint8_t kRow = 0b1000'0001;
  constexpr int kLine = 5;
  font[kCode * 16 + kLine] = kRow;
  const drawing::Picture sheet = FontSheet(font);
  constexpr int kScale = kFontSheetScale;
  ASSERT_EQ(sheet.width, (16 * 9 + 1) * kScale);
  ASSERT_EQ(sheet.height, (16 * 17 + 1) * kScale);
  // The colour of a sheet dot, the same in all the pixels it covers.
  const auto pixel = [&](int x, int y) {
    // Returns the top left pixel of the scaled dot after checking that the others in its square
    // match it.
    const pc::Rgb first =
        sheet.pixels[static_cast<std::size_t>(y * kScale * sheet.width + x * kScale)];
    for (int dy = 0; dy < kScale; ++dy) {
      for (int dx = 0; dx < kScale; ++dx) {
        const std::size_t at =
            static_cast<std::size_t>((y * kScale + dy) * sheet.width + x * kScale + dx);
        EXPECT_EQ(sheet.pixels[at], first) << x << "," << y;
      }
    }
    return first;
  };
  // Dot 100 across and 69 down: the glyph's corner, one past its grid lines.
  const int left = 11 * 9 + 1, top = 4 * 17 + 1;
  const pc::Rgb white{255, 255, 255}, black{}, grid{0x55, 0x55, 0x55};
  for (int dot = 0; dot < 8; ++dot) {
    EXPECT_EQ(pixel(left + dot, top + kLine), dot == 0 || dot == 7 ? white : black) << dot;
    // The next line must stay black, so the row is not smeared downwards.
    EXPECT_EQ(pixel(left + dot, top + kLine + 1), black) << dot;
  }
  EXPECT_EQ(pixel(left - 1, top + kLine), grid);
  EXPECT_EQ(pixel(left + 8, top + kLine), grid);
  EXPECT_EQ(pixel(left + 3, top - 1), grid);
  EXPECT_EQ(pixel(left + 3, top + 16), grid);
  EXPECT_EQ(pixel(16 * 9, top + kLine), grid) << "right edge";
  EXPECT_EQ(pixel(left, 16 * 17), grid) << "bottom edge";
}

}  // namespace
