/*
 * Checks the writer from two sides. The small tests put a few cells on a blank screen and compare
 * the exact bytes sent, so any change in how moves or colours are chosen shows up here. The
 * parameterised test instead feeds the bytes to a model terminal and compares what it shows,
 * whatever bytes were picked. Both rely on the writer remembering what it last sent: Reset comes
 * first, the next Update paints everything, and later ones send only differences.
 */
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/testing/terminal_model.h"

namespace terminal {
namespace {

TerminalScreen BlankScreen() {
  TerminalScreen screen;
  for (TerminalCell& cell : screen.cells) cell = {0x20, kAnyColour, 0};
  return screen;
}

// Cells lie row by row, so column 10 of row 5 is cell 5 * 80 + 10 = 410. Nothing checks the range:
// column 80 would land at the start of the next row.
void Put(TerminalScreen& screen, int column, int row, TerminalCell cell) {
  screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)] = cell;
}

// A writer that has already painted a blank screen in 16 colours.
class ScreenWriterTest : public testing::Test {
 protected:
  // The bytes of the first full paint are dropped, so each test's first Update() returns only what
  // its own changes caused.
  ScreenWriterTest() {
    writer_.Reset(0, 0);
    std::string repaint;
    writer_.Update(screen_, repaint);
  }
  // Not a pure query: the writer takes the screen as sent, so a second call on the same screen
  // returns an empty string.
  std::string Update() {
    std::string out;
    writer_.Update(screen_, out);
    return out;
  }

  ScreenWriter writer_{ColourMode::Colours16};
  TerminalScreen screen_ = BlankScreen();
};

TEST_F(ScreenWriterTest, SendsNothingWhenNothingChanged) {
  EXPECT_EQ(Update(), "");
}

TEST_F(ScreenWriterTest, SendsOneChangedCellWithOneMoveAndItsColour) {
  Put(screen_, 10, 5, {'A', 7, 0});
  // Positions count from 0 in the screen and from 1 in the escape sequence, so column 10, row 5
  // becomes 6;11. Colour 7 is 30 + 7 = 37. The background goes unnamed because black is still in
  // force from the first paint.
  EXPECT_EQ(Update(), "\x1b[6;11H\x1b[37mA");
  EXPECT_EQ(Update(), "");
}

TEST_F(ScreenWriterTest, RunsOfChangedCellsNeedNoMoves) {
  Put(screen_, 10, 5, {'A', 7, 0});
  Put(screen_, 11, 5, {'B', 7, 0});
  Put(screen_, 12, 5, {0xB0, 7, 0});
  // The last three bytes are the UTF-8 form of U+2591, the light shade that code page 437 has at
  // 0xB0.
  EXPECT_EQ(Update(), "\x1b[6;11H\x1b[37mAB\xE2\x96\x91");
}

TEST_F(ScreenWriterTest, ShortGapsAreSentAgainRatherThanMovedOver) {
  Put(screen_, 10, 5, {'A', 7, 0});
  Put(screen_, 12, 5, {'B', 7, 0});
  // The unchanged blank between the two costs one byte, while a move to column 13 would cost five.
  EXPECT_EQ(Update(), "\x1b[6;11H\x1b[37mA B");
}

TEST_F(ScreenWriterTest, LongGapsAreMovedOver) {
  Put(screen_, 10, 5, {'A', 7, 0});
  Put(screen_, 30, 5, {'B', 7, 0});
  // On the same row an absolute column move is enough: column 30 counts as 31.
  EXPECT_EQ(Update(), "\x1b[6;11H\x1b[37mA\x1b[31GB");
}

TEST_F(ScreenWriterTest, MovesToTheNextRowWithLineFeeds) {
  Put(screen_, 10, 5, {'A', 7, 0});
  Put(screen_, 0, 6, {'B', 7, 0});
  Put(screen_, 0, 8, {'C', 7, 0});
  // B leaves the cursor in column 1, so a carriage return is needed before the two line feeds that
  // go down to row 8.
  EXPECT_EQ(Update(), "\x1b[6;11H\x1b[37mA\r\nB\r\n\nC");
}

TEST_F(ScreenWriterTest, KeepsTheColoursInForce) {
  Put(screen_, 10, 5, {'A', 12, 4});
  Put(screen_, 50, 9, {'B', 12, 4});
  Put(screen_, 51, 9, {'C', 12, 0});
  Put(screen_, 52, 9, {'D', 3, 1});
  // Colours from 8 up use the bright range: 12 gives 90 + 4 = 94. C differs from B only in
  // background, so only 40 is sent; D changes both.
  EXPECT_EQ(Update(), "\x1b[6;11H\x1b[94;44mA\x1b[10;51HB\x1b[40mC\x1b[33;41mD");
}

TEST_F(ScreenWriterTest, BlanksTakeAnyForeground) {
  Put(screen_, 0, 0, {'A', 9, 0});
  Put(screen_, 1, 0, {0x20, kAnyColour, 0});
  Put(screen_, 2, 0, {'B', 9, 0});
  EXPECT_EQ(Update(), "\x1b[H\x1b[91mA B");
}

TEST_F(ScreenWriterTest, ShowsAndHidesTheCursorWhereTheMachineHasIt) {
  screen_.cursorVisible = true;
  screen_.cursorColumn = 15;
  screen_.cursorRow = 2;
  EXPECT_EQ(Update(), "\x1b[3;16H\x1b[?25h");
  Put(screen_, 15, 2, {'x', 7, 0});
  screen_.cursorColumn = 16;
  // Writing x in column 15 leaves the cursor in column 16, just where it is wanted, and it is
  // already visible, so neither a move nor a show follows.
  EXPECT_EQ(Update(), "\x1b[37mx");
  screen_.cursorVisible = false;
  EXPECT_EQ(Update(), "\x1b[?25l");
}

TEST_F(ScreenWriterTest, NeverMovesRelativelyFromTheLastColumn) {
  Put(screen_, 79, 3, {'E', 7, 0});
  Put(screen_, 0, 4, {'F', 7, 0});
  Put(screen_, 78, 6, {'G', 7, 0});
  Put(screen_, 79, 6, {'H', 7, 0});
  Put(screen_, 1, 6 + 1, {'I', 7, 0});
  // After a glyph in the last column, terminals differ on where the cursor stands until the next
  // one. So E is followed by a carriage return and H by an absolute column move, both of which
  // settle the column before the line feed.
  EXPECT_EQ(Update(), "\x1b[4;80H\x1b[37mE\r\nF\x1b[7;79HGH\x1b[2G\nI");
}

TEST(ScreenWriterRepaintTest, ResetClearsInTheBordersBlackAndRepaintsAtTheOrigin) {
  ScreenWriter writer(ColourMode::Colours16);
  TerminalScreen screen = BlankScreen();
  Put(screen, 0, 0, {'Q', 7, 0});
  writer.Reset(10, 2);
  std::string out;
  writer.Update(screen, out);
  // The black background is set before the clear because many terminals erase with the background
  // in force.
  EXPECT_TRUE(out.starts_with("\x1b[0;40m\x1b[2J\x1b[3;11H\x1b[37mQ")) << out.substr(0, 40);
  // Every cell is sent: 2000 glyphs, 25 row moves, one colour.
  EXPECT_LE(out.size(), 2000u + 25 * 8 + 20);
}

TEST(ScreenWriterColourTest, EachModeNamesItsColours) {
  struct Case {
    ColourMode mode;
    std::uint32_t foreground, background;
    const char* sgr;
  };
  // What a cell's colour number means depends on the mode: packed red, green and blue (0xFFFF55 is
  // 255, 255, 85), an index sent as it is, or one of sixteen.
  const std::vector<Case> cases = {
      {ColourMode::TrueColour, 0xFFFF55, 0x0000AA, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {ColourMode::Colours256, 227, 19, "\x1b[38;5;227;48;5;19m"},
      {ColourMode::Colours16, 11, 4, "\x1b[93;44m"},
  };
  for (const Case& c : cases) {
    ScreenWriter writer(c.mode);
    TerminalScreen screen = BlankScreen();
    writer.Reset(0, 0);
    std::string out;
    writer.Update(screen, out);
    Put(screen, 0, 0, {'Y', c.foreground, c.background});
    out.clear();
    writer.Update(screen, out);
    EXPECT_EQ(out, std::string("\x1b[H") + c.sgr + "Y");
  }
}

// What a terminal shows after the writer's bytes is what the writer was
// given: random screens, in every colour mode, at the top left of a
// terminal of just the screen's size and centred in a larger one, and on a
// BBS client of code page 437 in the sixteen colours with bold and blink.
struct ModelCase {
  ColourMode mode;
  int terminalColumns, terminalRows;
  WriterDialect dialect{};
};

bool ForBbsClient(const ModelCase& c) {
  return c.dialect.boldAndBlink;
}

// The glyph, colours, bold and blink a terminal shows `cell` with.
TerminalModel::Cell Expected(const ModelCase& c, const TerminalCell& cell) {
  TerminalModel::Cell look;
  if (!ForBbsClient(c)) {
    look.glyph = GlyphUtf8(cell.code);
    if (cell.foreground != kAnyColour)
      AppendColourParameters(c.mode, false, cell.foreground, look.foreground);
    AppendColourParameters(c.mode, true, cell.background, look.background);
    return look;
  }
  // The code goes to its code page 437 byte and back to a glyph, so a code sent as another byte is
  // expected to look like that byte.
  look.glyph = GlyphUtf8(static_cast<std::uint8_t>(GlyphCp437(cell.code)));
  if (cell.foreground != kAnyColour) {
    // Only eight colours have numbers here; the upper eight add bold, or blink for a background.
    // Foreground 12 is 34 with bold.
    look.foreground = std::to_string(30 + (cell.foreground & 7));
    look.bold = cell.foreground >= 8;
  }
  look.background = std::to_string(40 + (cell.background & 7));
  look.blink = cell.background >= 8;
  return look;
}

class ScreenWriterModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ScreenWriterModelTest, TerminalShowsWhatTheWriterWasGiven) {
  const ModelCase& c = GetParam();
  // Whole division rounds an odd margin down: 101 columns leave 21, so the origin is column 10.
  const int originColumn = (c.terminalColumns - pc::kColumns) / 2;
  const int originRow = (c.terminalRows - pc::kRows) / 2;
  TerminalModel model(
      c.terminalColumns, c.terminalRows, {},
      ForBbsClient(c) ? TerminalModel::Kind::BbsClient : TerminalModel::Kind::Xterm);
  // As the faces leave it on taking the terminal: the door turns autowrap
  // off, so that the last cell of the last row can be written.
  model.Feed(ForBbsClient(c) ? "\x1b[?25l\x1b[?7l" : "\x1b[?25l");
  ScreenWriter writer(c.mode, c.dialect);
  // A fixed seed, and a plain remainder rather than a library distribution, repeat the same
  // screens with every standard library, so a failing step can be run again.
  std::mt19937 random(1994);
  const auto pick = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  const std::vector<std::uint32_t> palette =
      ForBbsClient(c) ? std::vector<std::uint32_t>{0, 1, 7, 8, 11, 12, 15}
      : c.mode == ColourMode::TrueColour
          ? std::vector<std::uint32_t>{0, 0xAA0000, 0xFFFF55, 0x5555FF}
      : c.mode == ColourMode::Colours256 ? std::vector<std::uint32_t>{16, 124, 227, 244}
                                         : std::vector<std::uint32_t>{0, 1, 11, 12};
  const auto colour = [&] {
    return palette[static_cast<std::size_t>(pick(static_cast<int>(palette.size())))];
  };
  TerminalScreen screen = BlankScreen();
  for (int step = 0; step < 120; ++step) {
    // Steps 0, 40 and 80 repaint in full; those between build on what the model already shows, so
    // an error left by one update can surface later.
    if (step % 40 == 0) writer.Reset(originColumn, originRow);
    // About a third of the steps change up to 200 cells, the rest 0 to 11, which covers both dense
    // and sparse updates.
    const int changes = pick(3) == 0 ? 200 : pick(12);
    for (int k = 0; k < changes; ++k) {
      const int code = pick(4) == 0 ? 0x20 : pick(256);
      const std::uint32_t background = colour();
      // Codes 0 and 0xFF look blank too, so they are stored as spaces that accept any foreground.
      const bool blank = code == 0x20 || code == 0 || code == 0xFF;
      const std::uint32_t foreground = blank ? kAnyColour : colour();
      // Runs along a row as the colour cycling draws them, and scattered cells.
      const int column = pick(pc::kColumns), row = pick(pc::kRows);
      Put(screen, column, row,
          {static_cast<std::uint8_t>(blank ? 0x20 : code), foreground, background});
    }
    screen.cursorVisible = pick(2) == 0;
    screen.cursorColumn = pick(pc::kColumns);
    screen.cursorRow = pick(pc::kRows);
    std::string out;
    writer.Update(screen, out);
    model.Feed(out);
    // Assertions stop at the first failure, since each later step would start from a wrong screen.
    ASSERT_EQ(model.faults(), std::vector<std::string>{}) << "step " << step;
    for (int row = 0; row < pc::kRows; ++row) {
      for (int column = 0; column < pc::kColumns; ++column) {
        const TerminalCell& want =
            screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
        const auto& got = model.At(originColumn + column, originRow + row);
        const TerminalModel::Cell expected = Expected(c, want);
        ASSERT_EQ(got.glyph, expected.glyph) << column << "," << row;
        // Every colour set, none left to the terminal's defaults, which
        // may be dark on light.
        if (want.foreground != kAnyColour) {
          ASSERT_EQ(got.foreground, expected.foreground) << column << "," << row;
          ASSERT_EQ(got.bold, expected.bold) << column << "," << row;
        }
        ASSERT_EQ(got.background, expected.background) << column << "," << row << " step " << step;
        ASSERT_EQ(got.blink, expected.blink) << column << "," << row;
      }
    }
    ASSERT_EQ(model.cursorVisible(), screen.cursorVisible);
    // A hidden cursor may be left anywhere, so its place is checked only while it shows.
    if (screen.cursorVisible) {
      ASSERT_EQ(model.cursorColumn(), originColumn + screen.cursorColumn);
      ASSERT_EQ(model.cursorRow(), originRow + screen.cursorRow);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ScreenWriterModelTest,
    testing::Values(ModelCase{ColourMode::TrueColour, 80, 25},
                    ModelCase{ColourMode::Colours256, 80, 25},
                    ModelCase{ColourMode::Colours16, 80, 25},
                    ModelCase{ColourMode::TrueColour, 101, 30},
                    ModelCase{ColourMode::Colours16, 132, 50},
                    ModelCase{ColourMode::Colours16, 80, 25, {Charset::Cp437, true}}));

}  // namespace
}  // namespace terminal
