#include "platform/terminal/colour_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace terminal {
namespace {

struct ChoiceCase {
  std::optional<ColourMode> asked;
  std::string colorterm, term;
  bool inTmux;
  ColourChoice choice;
};

TEST(ColourChoiceTest, AsksForThePaletteOnlyWhereItCanHelpAndTheUserLetsIt) {
  using enum PaletteUse;
  constexpr auto kXterm = PaletteDialect::Xterm;
  constexpr auto kLinux = PaletteDialect::LinuxConsole;
  const ChoiceCase cases[] = {
      {std::nullopt, "truecolor", "xterm-256color", false, {ColourMode::TrueColour, Ask, kXterm}},
      {std::nullopt, "", "xterm", false, {ColourMode::Colours16, Ask, kXterm}},
      {std::nullopt, "truecolor", "tmux-256color", true, {ColourMode::TrueColour, Never, kXterm}},
      {std::nullopt, "", "linux", false, {ColourMode::Colours16, Never, kLinux}},
      {ColourMode::Palette, "", "linux", false, {ColourMode::Colours16, Always, kLinux}},
      {ColourMode::Palette, "truecolor", "screen", true, {ColourMode::TrueColour, Always, kXterm}},
      {ColourMode::TrueColour, "", "xterm", false, {ColourMode::TrueColour, Never, kXterm}},
      {ColourMode::Colours256,
       "truecolor",
       "xterm",
       false,
       {ColourMode::Colours256, Never, kXterm}},
      {ColourMode::Colours16, "", "linux", false, {ColourMode::Colours16, Never, kLinux}},
  };
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(ChooseColours(c.asked, c.colorterm, c.term, c.inTmux), c.choice)
        << c.colorterm << " " << c.term << " tmux " << c.inTmux;
  }
}

}  // namespace
}  // namespace terminal
