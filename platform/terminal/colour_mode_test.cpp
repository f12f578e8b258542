/*
 * Checks the path from a colour choice to the bytes a terminal reads: option names and environment
 * strings give a mode, a mode turns an adapter colour into one number, and that number becomes SGR
 * parameters. Each step is tested alone with literal inputs, so the results do not depend on the
 * environment the tests run in.
 */
#include "platform/terminal/colour_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

TEST(ColourModeTest, ParsesTheOptionValues) {
  EXPECT_EQ(ParseColourMode("24bit"), ColourMode::TrueColour);
  EXPECT_EQ(ParseColourMode("256"), ColourMode::Colours256);
  EXPECT_EQ(ParseColourMode("16"), ColourMode::Colours16);
  // This is a value of COLORTERM, not of the option, so the parser must refuse it.
  EXPECT_EQ(ParseColourMode("truecolor"), std::nullopt);
  EXPECT_EQ(ParseColourMode(""), std::nullopt);
}

TEST(ColourModeTest, DetectsTheRichestModeOfTheEnvironment) {
  struct Case {
    const char* colorterm;
    const char* term;
    ColourMode mode;
  };
  // COLORTERM outranks TERM: the first row has a 256-colour TERM and still gives 24-bit. An
  // unknown COLORTERM, as in the last row, claims nothing.
  const std::vector<Case> cases = {
      {"truecolor", "xterm-256color", ColourMode::TrueColour},
      {"24bit", "xterm", ColourMode::TrueColour},
      {"", "xterm-direct", ColourMode::TrueColour},
      {"", "xterm-256color", ColourMode::Colours256},
      {"", "tmux-256color", ColourMode::Colours256},
      {"", "screen-256color", ColourMode::Colours256},
      {"", "xterm", ColourMode::Colours16},
      {"", "screen", ColourMode::Colours16},
      {"", "linux", ColourMode::Colours16},
      {"", "rxvt-unicode", ColourMode::Colours16},
      {"yes", "", ColourMode::Colours16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectColourMode(c.colorterm, c.term), c.mode) << c.colorterm << " " << c.term;
  }
}

TEST(ColourModeTest, TrueColourIsExact) {
  EXPECT_EQ(TerminalColour(ColourMode::TrueColour, 3, {0x12, 0x34, 0x56}), 0x123456u);
}

TEST(ColourModeTest, Colours256TakesTheNearestCubeColourOrGrey) {
  struct Case {
    pc::Rgb rgb;
    std::uint32_t index;
  };
  // Cube levels are 0, 95, 135, 175, 215 and 255, at index 16 + 36r + 6g + b: 170,85,0 is nearest
  // to 175,95,0, so 16 + 108 + 6 = 130. Greys are 8 + 10i at 232 + i: 85 is nearest to 88, so 240.
  const std::vector<Case> cases = {
      {{0, 0, 0}, 16},     {{255, 255, 255}, 231}, {{170, 0, 0}, 124},
      {{0, 0, 170}, 19},   {{255, 255, 85}, 227},  {{128, 128, 128}, 244},
      {{85, 85, 85}, 240}, {{8, 8, 8}, 232},       {{170, 85, 0}, 130},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColour(ColourMode::Colours256, 0, c.rgb), c.index)
        << int{c.rgb.r} << "," << int{c.rgb.g} << "," << int{c.rgb.b};
  }
}

TEST(ColourModeTest, Colours16NamesTheColourByNumberUntilItIsNearlyBlack) {
  const pc::Rgb lit{170, 170, 170};
  // Bits 0 and 2 change places and the bright bit stays: 1 becomes 4, 3 becomes 6, 9 becomes 12.
  const std::vector<std::uint32_t> ansi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(TerminalColour(ColourMode::Colours16, n, lit), ansi[static_cast<std::size_t>(n)]);
  }
  // The strongest component decides, not the sum: three of 1Fh give black, while a single 20h
  // keeps the colour.
  EXPECT_EQ(TerminalColour(ColourMode::Colours16, 15, {0x1F, 0x1F, 0x1F}), 0u);
  EXPECT_EQ(TerminalColour(ColourMode::Colours16, 15, {0x20, 0, 0}), 15u);
}

TEST(ColourModeTest, WritesTheSgrParametersOfEachMode) {
  struct Case {
    ColourMode mode;
    bool background;
    std::uint32_t colour;
    const char* parameters;
  };
  // ANSI colours 0-7 count from 30, or 40 as background, and 8-15 from 90 or 100: 15 gives 90 + 7
  // = 97.
  const std::vector<Case> cases = {
      {ColourMode::TrueColour, false, 0xAA5500, "38;2;170;85;0"},
      {ColourMode::TrueColour, true, 0x000000, "48;2;0;0;0"},
      {ColourMode::Colours256, false, 124, "38;5;124"},
      {ColourMode::Colours256, true, 16, "48;5;16"},
      {ColourMode::Colours16, false, 1, "31"},
      {ColourMode::Colours16, false, 15, "97"},
      {ColourMode::Colours16, true, 4, "44"},
      {ColourMode::Colours16, true, 8, "100"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendColourParameters(c.mode, c.background, c.colour, out);
    EXPECT_EQ(out, c.parameters);
  }
}

}  // namespace
}  // namespace terminal
