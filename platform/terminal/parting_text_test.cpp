/*
 * Checks the exact bytes of PartingText for frames made by hand. Each test writes characters and
 * attributes into a fresh machine's text memory and then places the cursor, which decides between
 * text on a cleared screen and a picture.
 */
#include "platform/terminal/parting_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/pc/machine.h"

namespace terminal {
namespace {

// A screen as mode 3 leaves it, with text written from the top left.
class PartingTextTest : public testing::Test {
 protected:
  // A cell is two bytes, character then attribute. The cursor does not follow the text, so each
  // test sets it, and nothing stops text too long for its row from running into the next.
  void Write(int row, std::string_view text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t cell = static_cast<std::size_t>(row * pc::kColumns) + i;
      frame_.text[2 * cell] = static_cast<std::uint8_t>(text[i]);
      frame_.text[2 * cell + 1] = attribute;
    }
  }
  void CursorAt(int column, int row) {
    frame_.cursorColumn = column;
    frame_.cursorRow = row;
  }

  pc::Frame frame_ = pc::Machine().Snapshot();
};

TEST_F(PartingTextTest, TextOnACleanedScreenStaysDownToTheCursorsLine) {
  Write(0, "Credit", 0x07);
  // Column 0 of row 2 makes row 1 the last to stay, hence the empty second line.
  CursorAt(0, 2);
  EXPECT_EQ(PartingText(frame_, ColourMode::Colours16, false),
            "\x1b[0;37;40mCredit\x1b[0m\r\n"
            "\r\n");
}

TEST_F(PartingTextTest, ALineTheCursorStandsInStaysToo) {
  Write(0, "A>", 0x0F);
  // Past column 0 the cursor's own row is kept, even though the cells from the cursor on are
  // blank.
  CursorAt(2, 0);
  EXPECT_EQ(PartingText(frame_, ColourMode::Colours16, false), "\x1b[0;97;40mA>\x1b[0m\r\n");
}

TEST_F(PartingTextTest, KeepsColoursAndBlinkingInEachMode) {
  Write(0, "Err", 0x96);  // brown on blue, blinking
  Write(1, "x y", 0x1F);
  CursorAt(0, 2);
  EXPECT_EQ(PartingText(frame_, ColourMode::TrueColour, false),
            "\x1b[0;5;38;2;170;85;0;48;2;0;0;170mErr\x1b[0m\r\n"
            "\x1b[0;38;2;255;255;255;48;2;0;0;170mx y\x1b[0m\r\n");
  // In the 256-colour cube, 16 + 36r + 6g + b, brown is 16 + 36*3 + 6 = 130 and blue is 16 + 3 =
  // 19.
  EXPECT_EQ(PartingText(frame_, ColourMode::Colours256, false),
            "\x1b[0;5;38;5;130;48;5;19mErr\x1b[0m\r\n"
            "\x1b[0;38;5;231;48;5;19mx y\x1b[0m\r\n");
}

TEST_F(PartingTextTest, APictureStaysWhole) {
  Write(3, "\xB0\xB1\xB2", 0x07);
  Write(20, "art", 0x0C);
  CursorAt(10, 5);  // text lies below the cursor: not a cleared screen
  std::string emptyRows;
  // Rows 4 to 19 lie between the two texts and stay as 16 bare line breaks; the blank rows below
  // 20 are dropped.
  for (int row = 4; row < 20; ++row) emptyRows += "\r\n";
  EXPECT_EQ(PartingText(frame_, ColourMode::Colours16, false),
            "\r\n\r\n\r\n"
            "\x1b[0;37;40m\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\x1b[0m\r\n" +
                emptyRows + "\x1b[0;91;40mart\x1b[0m\r\n");
}

TEST_F(PartingTextTest, CtrlBreakLeavesOnlyItsMark) {
  Write(0, "Credit", 0x07);
  CursorAt(0, 1);
  EXPECT_EQ(PartingText(frame_, ColourMode::TrueColour, true), "^C\r\n");
}

TEST_F(PartingTextTest, ABlankScreenLeavesNothing) {
  // The last row to keep comes out as -1, so not even a line break is written.
  CursorAt(0, 0);
  EXPECT_EQ(PartingText(frame_, ColourMode::TrueColour, false), "");
}

}  // namespace
}  // namespace terminal
