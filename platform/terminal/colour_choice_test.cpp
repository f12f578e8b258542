/*
 * Checks ChooseColours against a table of settings, comparing depth, palette use and dialect at
 * once through the equality of ColourChoice. Rows that set several inputs together pin down which
 * rule wins: an asked mode over no colour and tmux, and no colour over the Linux console.
 */
#include "platform/terminal/colour_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace terminal {
namespace {

struct ChoiceCase {
  // Empty when --colors is not given, which leaves the choice to the strings and flags below.
  std::optional<ColourMode> asked;
  std::string colorterm, term;
  bool noColour;
  bool inTmux;
  ColourChoice choice;
};

TEST(ColourChoiceTest, AsksForThePaletteOnlyWhereItCanHelpAndTheUserLetsIt) {
  using enum PaletteUse;
  constexpr auto kXterm = PaletteDialect::Xterm;
  constexpr auto kLinux = PaletteDialect::LinuxConsole;
  // Palette is a request, not an expected depth: with TERM "linux" and no COLORTERM, detection
  // falls through to Colours16, and asking for Palette only turns Never into Always.
  const ChoiceCase cases[] = {
      {std::nullopt,
       "truecolor",
       "xterm-256color",
       false,
       false,
       {ColourMode::TrueColour, Ask, kXterm}},
      {std::nullopt, "", "xterm", false, false, {ColourMode::Colours16, Ask, kXterm}},
      {std::nullopt,
       "truecolor",
       "tmux-256color",
       false,
       true,
       {ColourMode::TrueColour, Never, kXterm}},
      {std::nullopt, "", "linux", false, false, {ColourMode::Colours16, Never, kLinux}},
      {ColourMode::Palette, "", "linux", false, false, {ColourMode::Colours16, Always, kLinux}},
      {ColourMode::Palette,
       "truecolor",
       "screen",
       false,
       true,
       {ColourMode::TrueColour, Always, kXterm}},
      {ColourMode::TrueColour, "", "xterm", false, false, {ColourMode::TrueColour, Never, kXterm}},
      {ColourMode::Colours256,
       "truecolor",
       "xterm",
       true,
       false,
       {ColourMode::Colours256, Never, kXterm}},
      {ColourMode::Colours16, "", "linux", false, false, {ColourMode::Colours16, Never, kLinux}},
      // NO_COLOR: no colour and no palette, unless --colors asks for them.
      {std::nullopt,
       "truecolor",
       "xterm-256color",
       true,
       false,
       {ColourMode::Monochrome, Never, kXterm}},
      {std::nullopt, "", "linux", true, false, {ColourMode::Monochrome, Never, kLinux}},
      {ColourMode::Palette, "", "xterm", true, false, {ColourMode::Colours16, Always, kXterm}},
  };
  for (const ChoiceCase& c : cases) {
    // A mismatch does not stop the loop, so the remaining rows still run; the message gives the
    // strings and flags of the row.
    EXPECT_EQ(ChooseColours(c.asked, c.colorterm, c.term, c.noColour, c.inTmux), c.choice)
        << c.colorterm << " " << c.term << " no colour " << c.noColour << " tmux " << c.inTmux;
  }
}

}  // namespace
}  // namespace terminal
