/*
 * Checks that the font draws nothing for three blank codes and every dot for the full block.
 */
#include "resources/font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool GlyphIsEmpty(int code) {
  // Glyphs lie 16 bytes apart: code 0x20 starts at byte 512.
  const auto first = ScreenFont.begin() + code * 16;
  return std::all_of(first, first + 16, [](std::uint8_t row) { return row == 0; });
}

TEST(ScreenFont, GlyphsOfTheBlankCodesAreEmpty) {
  for (const int code : {0x00, 0x20, 0xFF}) EXPECT_TRUE(GlyphIsEmpty(code)) << code;
}

TEST(ScreenFont, TheFullBlockIsSolid) {
  const auto first = ScreenFont.begin() + 0xDB * 16;
  EXPECT_TRUE(std::all_of(first, first + 16, [](std::uint8_t row) { return row == 0xFF; }));
}

}  // namespace
