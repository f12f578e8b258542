/*
 * Checks the encoder in two ways. The FloorBytes cases and the cursor test compare exact bytes for
 * small changes, while ModelShows feeds the output to a terminal model and compares what it then
 * displays with the screen that was encoded. Each test builds its own encoder, because the bytes
 * for a screen depend on the screens encoded before it.
 */
#include "bench/run_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/testing/terminal_model.h"
#include "platform/text/cp437.h"

namespace {

using bench::Redraw;
using bench::RunEncoder;
using terminal::ColourMode;
using terminal::TerminalCell;
using terminal::TerminalScreen;

// A glyph in ANSI colours 0-15 at a 0-based column and row.
struct Put {
  int column = 0, row = 0;
  char glyph = ' ';
  // Not used when the glyph is a space; Apply then sets kAnyColour.
  std::uint32_t foreground = 7;
  std::uint32_t background = 0;
};

// Changes the screen in place, so the steps of a case build on one another.
void Apply(const std::vector<Put>& puts, TerminalScreen& screen) {
  for (const Put& put : puts) {
    TerminalCell& cell =
        screen.cells[static_cast<std::size_t>(put.row * pc::kColumns + put.column)];
    cell.code = static_cast<std::uint8_t>(put.glyph);
    cell.foreground = put.glyph == ' ' ? terminal::kAnyColour : put.foreground;
    cell.background = put.background;
  }
}

struct Case {
  const char* name;
  std::vector<std::vector<Put>> steps;  // changes after a blank first screen, one screen each
  std::string last;                     // the bytes of the last screen
  bool cursor = false;                  // the last screen shows the cursor at (2, 3)
};

// GoogleTest finds this by argument-dependent lookup and shows the name when a case fails.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class FloorBytes : public testing::TestWithParam<Case> {};

TEST_P(FloorBytes, LastScreen) {
  const Case& c = GetParam();
  RunEncoder floor(ColourMode::Colours16, Redraw::ChangedCells);
  TerminalScreen screen;
  std::string out;
  // The first screen is drawn in full and its bytes are thrown away. It leaves background 0 in
  // force, which is why the expected strings below set only a foreground for glyphs on background
  // 0.
  floor.Encode(screen, out);
  for (const auto& step : c.steps) {
    Apply(step, screen);
    // The last step is recognised by its address, so the loop variable has to stay a reference; a
    // copy would never match.
    if (&step == &c.steps.back() && c.cursor) {
      screen.cursorVisible = true;
      screen.cursorColumn = 2;
      screen.cursorRow = 3;
    }
    out.clear();
    floor.Encode(screen, out);
  }
  EXPECT_EQ(out, c.last);
}

// In the joined runs, A and B leave the cursor at column 12, so C at column 14 is reached with a
// move of 2. In the last-column case A at column 79 leaves the column unknown, so B needs an
// absolute move, and its column of 1 is left out.
INSTANTIATE_TEST_SUITE_P(
    RunEncoder, FloorBytes,
    testing::Values(
        Case{"Unchanged", {{}}, ""}, Case{"OneCellByCup", {{{10, 5, 'A'}}}, "\x1b[6;11H\x1b[37mA"},
        Case{"TopLeftCupHasNoParameters", {{{0, 0, 'A'}}}, "\x1b[H\x1b[37mA"},
        Case{"FirstRowLeavesOutTheRow", {{{4, 0, 'A'}}}, "\x1b[;5H\x1b[37mA"},
        Case{"RunsOnOneRowJoinedByCuf",
             {{{10, 5, 'A'}, {11, 5, 'B'}, {14, 5, 'C'}}},
             "\x1b[6;11H\x1b[37mAB\x1b[2CC"},
        Case{"NextScreenContinuesWhereTheCursorStands", {{{10, 5, 'A'}}, {{11, 5, 'B'}}}, "B"},
        Case{"CursorAfterTheLastColumnIsUnknown",
             {{{79, 5, 'A'}, {0, 6, 'B'}}},
             "\x1b[6;80H\x1b[37mA\x1b[7HB"},
        Case{"ColoursOnlyWhereTheyChange",
             {{{3, 2, 'A', 9, 4}, {4, 2, 'B', 9, 4}, {5, 2, ' ', 0, 2}}},
             "\x1b[3;4H\x1b[91;44mAB\x1b[42m "},
        Case{"BlankNeedsNoForeground",
             {{{3, 2, 'A', 9}, {4, 2, ' ', 0, 4}, {5, 2, 'B', 9, 4}}},
             "\x1b[3;4H\x1b[91mA\x1b[44m B"},
        Case{"CursorShownAndMoved",
             {{{10, 5, 'A'}}},
             "\x1b[6;11H\x1b[37mA\x1b[4;3H\x1b[?25h",
             true}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

// The first screen leaves the cursor shown, so the second must begin with the hide sequence, ahead
// of the movement and the glyph.
TEST(RunEncoder, HidesTheCursorBeforeDrawing) {
  RunEncoder floor(ColourMode::Colours16, Redraw::ChangedCells);
  TerminalScreen screen;
  screen.cursorVisible = true;
  std::string out;
  floor.Encode(screen, out);
  screen.cursorVisible = false;
  Apply({{0, 1, 'A'}}, screen);
  out.clear();
  floor.Encode(screen, out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[2H\x1b[37mA");
}

// Screens of scattered glyphs and colours, the same every run.
std::vector<TerminalScreen> Screens() {
  std::vector<TerminalScreen> screens(12);
  std::uint32_t seed = 1;
  const auto next = [&seed](std::uint32_t range) {
    // Unsigned arithmetic wraps, so the sequence is the same everywhere. The upper 16 bits are
    // used because the low bits of such a generator repeat quickly; the range must not be 0.
    seed = seed * 1'103'515'245 + 12'345;
    return (seed >> 16) % range;
  };
  for (std::size_t s = 1; s < screens.size(); ++s) {
    // Each screen starts as a copy of the one before and changes at most 300 cells, as a cell may
    // be picked twice. This leaves unchanged cells for the encoder to skip.
    screens[s] = screens[s - 1];
    for (int i = 0; i < 300; ++i) {
      TerminalCell& cell = screens[s].cells[next(pc::kColumns * pc::kRows)];
      const bool blank = next(4) == 0;
      // Glyphs run from 0x21 to 0xFE, as next(0xDE) yields at most 0xDD; the space is left to the
      // blank branch.
      cell.code = blank ? 0x20 : static_cast<std::uint8_t>(0x21 + next(0xDE));
      cell.foreground = blank ? terminal::kAnyColour : next(16);
      cell.background = next(8);
    }
  }
  return screens;
}

// Uses the same function as the encoder, so the colours can be compared as parameter strings.
std::string Sgr(bool background, std::uint32_t colour) {
  std::string parameters;
  terminal::AppendColourParameters(ColourMode::Colours16, background, colour, parameters);
  return parameters;
}

// The code point of one UTF-8 character.
char32_t Decode(const std::string& utf8) {
  const auto byte = [&utf8](std::size_t i) {
    // The cast through unsigned char stops bytes from 0x80 up being sign-extended.
    return static_cast<char32_t>(static_cast<unsigned char>(utf8[i]));
  };
  if (utf8.size() == 1) return byte(0);
  if (utf8.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  // Three bytes are enough for the glyphs of code page 437: E2 96 88 gives 0x2000 + 0x580 + 0x8 =
  // 0x2588.
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

class ModelShows : public testing::TestWithParam<Redraw> {};

TEST_P(ModelShows, EveryScreen) {
  RunEncoder encoder(ColourMode::Colours16, GetParam());
  // One model lives through all the screens, so a cell wrongly skipped as unchanged shows up as a
  // mismatch.
  terminal::TerminalModel model(pc::kColumns, pc::kRows);
  std::string out;
  for (const TerminalScreen& screen : Screens()) {
    out.clear();
    encoder.Encode(screen, out);
    model.Feed(out);
    for (int row = 0; row < pc::kRows; ++row) {
      for (int column = 0; column < pc::kColumns; ++column) {
        const TerminalCell& cell =
            screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
        const auto& shown = model.At(column, row);
        ASSERT_EQ(shown.background, Sgr(true, cell.background)) << column << "," << row;
        // A blank's foreground isn't compared, since the encoder leaves whatever colour was in
        // force.
        if (cell.foreground != terminal::kAnyColour) {
          ASSERT_EQ(shown.foreground, Sgr(false, cell.foreground)) << column << "," << row;
        }
        ASSERT_EQ(text::UnicodeToCp437(Decode(shown.glyph)), cell.code) << column << "," << row;
      }
    }
  }
  // The streamed message is evaluated only on failure, so front() isn't called on an empty list.
  EXPECT_TRUE(model.faults().empty()) << model.faults().front();
}

INSTANTIATE_TEST_SUITE_P(RunEncoder, ModelShows,
                         testing::Values(Redraw::ChangedCells, Redraw::EveryCell));

}  // namespace
