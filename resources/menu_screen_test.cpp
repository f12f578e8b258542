/*
 * Checks the compiled main menu image at the places where the running program draws over it or
 * depends on its contents. Cells are read straight from the image bytes, so no run of the program
 * is involved. A failure points to a change in the image or in the menu labels.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/image_cells_for_test.h"
#include "resources/screens.h"
#include "resources/tables.h"

namespace {

constexpr int kBlack = 0;
constexpr std::uint8_t kSpace = 0x20;

// The whole high nibble must be 0 to count as black, which also requires the blink bit to be
// clear.
int BackgroundAt(int column, int row) {
  return AttrAt(mainmenu, column, row) >> 4;
}

TEST(MenuScreen, DrawsEachMenuEntryUnderItsAnimatedLabel) {
  for (int selection = 1; selection <= 7; ++selection) {
    const int row = selection + 14;
    EXPECT_EQ(TextAt(mainmenu, 28, row, 26), std::string(MenuLabels[selection])) << row;
    // The animation only sets foregrounds, so the entries stand on black.
    for (int column = 28; column <= 53; ++column) EXPECT_EQ(BackgroundAt(column, row), kBlack);
  }
}

TEST(MenuScreen, TitleOnRow14EndsAtColumn61) {
  const std::string title = "The kESTRiON Application Generation System";
  // The title has 42 characters, so it starts at 61 - 42 + 1 = column 20.
  const int start = 61 - static_cast<int>(title.size()) + 1;
  EXPECT_EQ(TextAt(mainmenu, start, 14, title.size()), title);
  EXPECT_EQ(CharAt(mainmenu, start - 1, 14), kSpace);
  EXPECT_EQ(CharAt(mainmenu, 62, 14), kSpace);
}

TEST(MenuScreen, LeavesColumns59To63OfRow13BlankForTheVersion) {
  for (int column = 59; column <= 63; ++column) {
    EXPECT_EQ(CharAt(mainmenu, column, 13), kSpace) << column;
    EXPECT_EQ(BackgroundAt(column, 13), kBlack) << column;
  }
}

TEST(MenuScreen, LeavesFourWhiteOnBlackBlanksForTheYearOnRow25) {
  for (int column = 24; column <= 27; ++column) {
    EXPECT_EQ(CharAt(mainmenu, column, 25), kSpace) << column;
    EXPECT_EQ(AttrAt(mainmenu, column, 25), 0x0F) << column;
  }
}

TEST(MenuScreen, HintsTheKeysWithTheArrowGlyphsOnRow23) {
  EXPECT_NE(RowText(mainmenu, 23).find("Use \x18 and \x19 to Move / Enter Select"),
            std::string::npos)
      << RowText(mainmenu, 23);
}

TEST(MenuScreen, ShadesTheLogoOnRows1To13WithBlockCharacters) {
  int shaded = 0;
  for (int row = 1; row <= 13; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::uint8_t c = CharAt(mainmenu, column, row);
      // In code page 437 these ranges are the three shades and the solid and half blocks.
      if ((c >= 0xB0 && c <= 0xB2) || (c >= 0xDB && c <= 0xDF)) ++shaded;
    }
  }
  EXPECT_GE(shaded, 200);
}

}  // namespace
