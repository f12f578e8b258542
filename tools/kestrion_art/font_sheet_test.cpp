#include "tools/kestrion_art/font_sheet.h"

#include <gtest/gtest.h>

namespace {

TEST(FontSheetTest, GlyphSitsInItsGridCellOnSixteenBySixteen) {
  std::array<std::uint8_t, pc::kFontBytes> font{};
  constexpr int kCode = 0x4B;  // row 4, column 11 of the sheet
  constexpr std::uint8_t kRow = 0b1000'0001;
  constexpr int kLine = 5;
  font[kCode * 16 + kLine] = kRow;
  const pc::Picture sheet = FontSheet(font);
  ASSERT_EQ(sheet.width, 16 * 9 + 1);
  ASSERT_EQ(sheet.height, 16 * 17 + 1);
  const auto pixel = [&](int x, int y) {
    return sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)];
  };
  const int left = 11 * 9 + 1, top = 4 * 17 + 1;
  const pc::Rgb white{255, 255, 255}, black{}, grid{0x55, 0x55, 0x55};
  for (int dot = 0; dot < 8; ++dot) {
    EXPECT_EQ(pixel(left + dot, top + kLine), dot == 0 || dot == 7 ? white : black) << dot;
    EXPECT_EQ(pixel(left + dot, top + kLine + 1), black) << dot;
  }
  EXPECT_EQ(pixel(left - 1, top + kLine), grid);
  EXPECT_EQ(pixel(left + 8, top + kLine), grid);
  EXPECT_EQ(pixel(left + 3, top - 1), grid);
  EXPECT_EQ(pixel(left + 3, top + 16), grid);
}

}  // namespace
