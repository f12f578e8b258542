/*
 * Exercises the console on a headless machine and checks what is left on the screen, where the
 * cursor stands and how the run ended. Each lambda plays the program, and the run's result is
 * examined after it has finished. The result counts the cursor from 0 while the console counts
 * from 1, so expected positions are one less than those passed to MoveCursor. The colour test
 * needs no machine, as it only changes bits in TextAttr.
 */
#include "display/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/run.h"

namespace {

using headless::Outcome;
using headless::RowText;
using headless::Timeline;

// The final + 1 steps from the cell's character to its attribute: column 80 of row 25 is byte
// 3999.
std::uint8_t AttributeAt(const pc::Frame& frame, int column, int row) {
  return frame.text[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
}

TEST(Console, WriteTextWrapsAtColumn80AndScrollsPastRow25) {
  const auto result = headless::Run(Timeline(), [] {
    TextAttr = 0x1E;
    ClearScreen();
    WriteText("top");
    MoveCursor(79, 25);
    // A and B fill columns 79 and 80 of row 25. The wrap then scrolls them up to row 24, and C
    // lands in column 1 of the new row 25.
    WriteText("ABC");
  });
  // The scroll has pushed "top" off the screen.
  EXPECT_EQ(RowText(result.screen, 1).substr(0, 3), std::string(3, ' '));
  EXPECT_EQ(RowText(result.screen, 24).substr(78), "AB");
  EXPECT_EQ(RowText(result.screen, 25).substr(0, 2), "C ");
  EXPECT_EQ(AttributeAt(result.screen, 80, 25), 0x1E);  // the new row is blank in TextAttr
  EXPECT_EQ(result.screen.cursorColumn, 1);
  EXPECT_EQ(result.screen.cursorRow, 24);
}

TEST(Console, WriteLineEndsAtColumnOneOfTheNextRow) {
  const auto result = headless::Run(Timeline(), [] {
    TextAttr = 0x07;
    ClearScreen();
    WriteLine("credit");
    // An empty line still moves down one row, from row 2 to row 3, which the result reports as 2.
    WriteLine("");
  });
  EXPECT_EQ(RowText(result.screen, 1).substr(0, 7), "credit ");
  EXPECT_EQ(result.screen.cursorColumn, 0);
  EXPECT_EQ(result.screen.cursorRow, 2);
}

TEST(Console, MoveCursorIgnoresPositionsOffTheScreen) {
  struct Case {
    int column, row;
    bool moves;
  };
  // Opposite corners are accepted, and a position one step beyond any of the four edges is
  // refused.
  const std::vector<Case> cases = {{1, 1, true},  {80, 25, true}, {0, 5, false},  {81, 5, false},
                                   {5, 0, false}, {5, 26, false}, {-1, -1, false}};
  for (const Case& c : cases) {
    int column = 0, row = 0;
    headless::Run(Timeline(), [&] {
      // No case names column 10 or row 10, so a refused move can be told from one that was carried
      // out.
      MoveCursor(10, 10);
      MoveCursor(c.column, c.row);
      column = CursorColumn();
      row = CursorRow();
    });
    EXPECT_EQ(column, c.moves ? c.column : 10) << c.column << "," << c.row;
    EXPECT_EQ(row, c.moves ? c.row : 10) << c.column << "," << c.row;
  }
}

TEST(Console, ForegroundAndBackgroundReplaceOnlyTheirBits) {
  struct Case {
    std::uint8_t before;
    bool foreground;
    int colour;
    std::uint8_t after;
  };
  // Background 9 shifts to 0x90, whose top bit would land on blink. The mask drops it, leaving
  // 0x10, so 0x07 becomes 0x17.
  const std::vector<Case> cases = {
      {0x47, true, 15, 0x4F},  // background kept
      {0xC7, true, 8, 0x48},   // blink cleared with the foreground
      {0x07, true, 22, 0x86},  // above 15: low four bits, blinking (brown)
      {0x07, true, 31, 0x8F},  //
      {0x8F, false, 4, 0xCF},  // foreground and blink kept
      {0x7F, false, 0, 0x0F},  //
      {0x07, false, 9, 0x17},  // only bits 4-6 of the background
  };
  for (const Case& c : cases) {
    // TextAttr outlives a case, so each one sets its own starting value and does not depend on the
    // one before.
    TextAttr = c.before;
    if (c.foreground) {
      SetForeground(c.colour);
    } else {
      SetBackground(c.colour);
    }
    EXPECT_EQ(TextAttr, c.after) << int(c.before) << " " << c.colour;
  }
}

TEST(Console, ClearScreenFillsInTextAttrAndHomesTheCursor) {
  const auto result = headless::Run(Timeline(), [] {
    // Leaves a character to erase, a cursor away from home and an attribute other than the one the
    // clear must use.
    WriteText("x");
    MoveCursor(40, 12);
    TextAttr = 0x2A;
    ClearScreen();
  });
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(result.screen, row), std::string(80, ' '));
  // The last cell shows that the fill reaches the end of text memory.
  EXPECT_EQ(AttributeAt(result.screen, 80, 25), 0x2A);
  EXPECT_EQ(result.screen.cursorColumn, 0);
  EXPECT_EQ(result.screen.cursorRow, 0);
}

TEST(Console, PutScreenLeavesCursorAndTextAttr) {
  ScreenImage image;
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = 'k';
    image[i + 1] = 0x4C;
  }
  const auto result = headless::Run(Timeline(), [&] {
    TextAttr = 0x07;
    MoveCursor(3, 4);
    PutScreen(image);
    // 0x07 differs from the image's 0x4C, so an attribute taken over from the image would be
    // noticed.
    EXPECT_EQ(TextAttr, 0x07);
  });
  EXPECT_EQ(RowText(result.screen, 25), std::string(80, 'k'));
  EXPECT_EQ(AttributeAt(result.screen, 1, 1), 0x4C);
  EXPECT_EQ(result.screen.cursorColumn, 2);
  EXPECT_EQ(result.screen.cursorRow, 3);
}

TEST(Console, ExtendedKeyGivesZeroThenItsScanCodeWithoutWaiting) {
  std::vector<int> codes;
  bool waitingAfterPrefix = false;
  headless::Run(Timeline().Key('a').Up().Enter(), [&] {
    codes.push_back(ReadKeyCode());
    codes.push_back(ReadKeyCode());
    // Asked after the 0 has been returned and before its scan code 72 has been fetched.
    waitingAfterPrefix = KeyWaiting();
    codes.push_back(ReadKeyCode());
    codes.push_back(ReadKeyCode());
  });
  // 'a' and Enter give one code each, while the up arrow gives two.
  EXPECT_EQ(codes, (std::vector<int>{'a', 0, 72, 13}));
  EXPECT_TRUE(waitingAfterPrefix);
}

TEST(Console, KeyWaitingConsumesNothing) {
  std::vector<int> codes;
  headless::Run(Timeline().Key('q'), [&] {
    EXPECT_TRUE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting());
    codes.push_back(ReadKeyCode());
    EXPECT_FALSE(KeyWaiting());
  });
  EXPECT_EQ(codes, (std::vector<int>{'q'}));
}

// Ctrl-Break is noticed at the next key read or console write.
TEST(Console, CtrlBreakWritesCaretCAndEndsWithStatus255) {
  struct Case {
    const char* name;
    void (*act)();
  };
  // Lambdas without captures convert to plain function pointers, so one table can hold all three
  // calls.
  const std::vector<Case> cases = {
      {"key read", [] { ReadKeyCode(); }},
      {"write", [] { WriteText("never"); }},
      {"line", [] { WriteLine("never"); }},
  };
  for (const Case& c : cases) {
    const auto result = headless::Run(Timeline().CtrlBreak(), [&] {
      TextAttr = 0x07;
      ClearScreen();
      MoveCursor(5, 3);
      PauseMs(1);
      // No console call before this one runs CheckBreak, so the break takes effect here with the
      // cursor still at column 5, row 3. The "^C" fills columns 5 and 6, and the line break leaves
      // the cursor at column 1 of row 4.
      c.act();
    });
    EXPECT_EQ(result.outcome, Outcome::Exited) << c.name;
    EXPECT_EQ(result.status, 255) << c.name;
    EXPECT_EQ(RowText(result.screen, 3).substr(0, 9), "    ^C   ") << c.name;
    EXPECT_EQ(result.screen.cursorColumn, 0) << c.name;
    EXPECT_EQ(result.screen.cursorRow, 3) << c.name;
  }
}

TEST(Console, CtrlBreakWhileWaitingForAKeyEndsTheWait) {
  // The break comes half a second into the wait, when the check at the start of ReadKeyCode has
  // long passed.
  const auto result = headless::Run(Timeline().At(500).CtrlBreak(), [] { ReadKeyCode(); });
  EXPECT_EQ(result.outcome, Outcome::Exited);
  EXPECT_EQ(result.status, 255);
}

TEST(Console, PauseMsWaitsMachineTime) {
  const auto result = headless::Run(Timeline(), [] {
    PauseMs(0);
    PauseMs(250);
  });
  // Elapsed time is in nanoseconds. The upper limit allows 10 ms beyond the 250, so the pause of 0
  // must take next to no time.
  EXPECT_GE(result.elapsed, 250'000'000u);
  EXPECT_LT(result.elapsed, 260'000'000u);
}

}  // namespace
