/*
 * Plays scripted keys to the main menu on the headless platform and checks what they leave behind.
 * Tests that begin with StartMenuOn make Selection and MenuRow agree, then let RunMainMenu consume
 * the timeline. Results come from the two shared variables, the trace of screen redraws, and the
 * final screen's characters and attributes.
 */
#include "menu/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/colour_cycle.h"
#include "display/console.h"
#include "display/testing/trace_words.h"
#include "display/testing/video_checks.h"
#include "platform/headless/run.h"
#include "platform/pc/keyboard.h"
#include "resources/screens.h"

namespace {

using headless::Outcome;
using headless::RowText;
using headless::Timeline;
using trace_words::Words;
using video_checks::AttributeAt;

// RunMainMenu puts the screen once for each key code other than Enter, so this count tells how
// many codes it read.
long Redraws(const pc::Trace& trace) {
  const auto words = Words(trace);
  return std::count(words.begin(), words.end(), "screen");
}

// Both variables are set because the menu draws its first highlight from MenuRow without computing
// it.
void StartMenuOn(int selection) {
  Selection = selection;
  SetMenuRow();
}

TEST(RunMainMenu, KeysMoveTheHighlightAndEveryOtherCodeOnlyRedraws) {
  struct Case {
    const char* name;
    int from;
    Timeline keys;  // Enter follows
    int selected;
    int redraws;
  };
  // An arrow or Alt key arrives as two codes, a zero and then the scan code, so it redraws twice;
  // a plain key redraws once. Capital H and P share the arrows' scan codes and therefore move the
  // highlight too. In the last case 5 goes to 6, 7 and back to 6, with three arrows making six
  // redraws.
  const std::vector<Case> cases = {
      {"Enter first", 3, Timeline(), 3, 0},
      {"cursor-down", 1, Timeline().Down(), 2, 2},
      {"cursor-up", 3, Timeline().Up(), 2, 2},
      {"up from the first wraps to Exit", 1, Timeline().Up(), 7, 2},
      {"down from Exit wraps to the first", 7, Timeline().Down(), 1, 2},
      {"capital H", 3, Timeline().Key('H'), 2, 1},
      {"capital P", 3, Timeline().Key('P'), 4, 1},
      {"lower-case h", 3, Timeline().Key('h'), 3, 1},
      {"lower-case p", 3, Timeline().Key('p'), 3, 1},
      {"Escape", 3, Timeline().Escape(), 3, 1},
      {"Alt+H", 3, Timeline().Extended(pc::AltKey('h')->scanCode), 3, 2},
      {"Alt+P", 3, Timeline().Extended(pc::AltKey('p')->scanCode), 3, 2},
      {"Tab", 3, Timeline().Key('\t'), 3, 1},
      {"cursor-left", 3, Timeline().Left(), 3, 2},
      {"cursor-right", 3, Timeline().Right(), 3, 2},
      {"down twice and up", 5, Timeline().Down().Down().Up(), 6, 6},
  };
  // Taken by value, so that Enter is added to a copy and not to the constant table.
  for (Case c : cases) {
    int menuRow = 0;
    const auto result = headless::Run(c.keys.Enter(), [&] {
      StartMenuOn(c.from);
      RunMainMenu();
      menuRow = MenuRow;
    });
    EXPECT_EQ(result.outcome, Outcome::Returned) << c.name;
    EXPECT_EQ(Selection, c.selected) << c.name;
    EXPECT_EQ(menuRow, c.selected + 14) << c.name;
    EXPECT_EQ(Redraws(result.trace), c.redraws) << c.name;
  }
}

TEST(RunMainMenu, RedrawPutsTheMenuBackWithTheYearInDarkGrey) {
  const auto result = headless::Run(Timeline().Key('x').Enter(), [] {
    // The x selects nothing but forces one redraw, which must wipe the text written beforehand.
    StartMenuOn(1);
    ClearScreen();
    MoveCursor(59, 13);
    WriteText("v1.oo");
    RunMainMenu();
  });
  ScreenImage expected = mainmenu;
  for (int column = 24; column <= 27; ++column) {
    // A cell is two bytes, character then attribute. Row 25 starts after 24 * 80 cells, so column
    // 24 is at (1920 + 23) * 2 = 3886.
    const std::size_t cell = static_cast<std::size_t>((24 * 80 + column - 1) * 2);
    expected[cell] = static_cast<std::uint8_t>("1994"[column - 24]);
    // The mask keeps the background bits of the current attribute, and 8 is the dark grey
    // foreground.
    expected[cell + 1] = static_cast<std::uint8_t>((TextAttr & 0x70) | 8);
  }
  EXPECT_EQ(result.screen.text, expected);
}

TEST(RunMainMenu, TheHighlightIsDrawnOnTheSelectedRow) {
  // The time between the two keys lets the highlight draw on the new row before Enter ends the
  // menu.
  const auto result = headless::Run(Timeline().At(5).Down().After(5).Enter(), [] {
    PutScreen(mainmenu);
    StartMenuOn(4);
    RunMainMenu();
  });
  // RowText counts from 0 and AttributeAt from 1, so index 27 here is column 28 below. Entry 5 is
  // on row 5 + 14 = 19.
  EXPECT_EQ(RowText(result.screen, 19).substr(27, 2), "\xC4 ");  // entry 5's label
  EXPECT_EQ(AttributeAt(result.screen, 28, 19) & 0x0F, 8);
  EXPECT_EQ(AttributeAt(result.screen, 29, 19) & 0x0F, 4);
  // The highlight drawn on entry 4's row before the key is gone.
  for (int column = 28; column <= 30; ++column) {
    EXPECT_EQ(AttributeAt(result.screen, column, 18), AttributeAt(mainmenu, column, 18));
  }
}

TEST(RunMainMenu, TheSelectionIsKeptForTheNextRun) {
  std::vector<int> selections;
  // The second run receives only Enter, so it returns the entry it opened on: 1 moves to 3 in the
  // first run and stays there.
  headless::Run(Timeline().Down().Down().Enter().Enter(), [&] {
    StartMenuOn(1);
    RunMainMenu();
    selections.push_back(Selection);
    RunMainMenu();
    selections.push_back(Selection);
  });
  EXPECT_EQ(selections, (std::vector<int>{3, 3}));
}

// An arrow pressed to leave a closing screen leaves its scan code for the menu.
TEST(RunMainMenu, AScanCodeLeftPendingMovesTheHighlight) {
  // The continue prompt takes the first of the arrow's two codes. The menu then reads the scan
  // code alone, which moves 1 to 2 with a single redraw instead of two.
  const auto result = headless::Run(Timeline().Down().Enter(), [] {
    CycleContinuePrompt();
    StartMenuOn(1);
    RunMainMenu();
  });
  EXPECT_EQ(Selection, 2);
  EXPECT_EQ(Redraws(result.trace), 1);
}

TEST(RunMainMenu, CtrlBreakWhileTheHighlightShimmersEndsWithStatus255) {
  const auto result = headless::Run(Timeline().At(21).CtrlBreak(), [] {
    PutScreen(mainmenu);
    StartMenuOn(2);
    RunMainMenu();
  });
  EXPECT_EQ(result.outcome, Outcome::Exited);
  EXPECT_EQ(result.status, 255);
  // Ten characters were drawn (columns 28-37); the break is noticed at the
  // eleventh.
  const std::string row = RowText(result.screen, 16);
  // Columns 28-37 are indexes 27-36 of the row's text, so the break mark starts at index 37.
  EXPECT_EQ(row.find("^C"), 37u);
  // The cursor is counted from 0, so this is the start of the line below screen row 16.
  EXPECT_EQ(result.screen.cursorRow, 16);
  EXPECT_EQ(result.screen.cursorColumn, 0);
}

}  // namespace
