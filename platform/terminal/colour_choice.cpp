/*
 * Starts from the detected depth with the palette to be asked for, then lets the first rule that
 * matches override: the user's mode, no colour, tmux or the Linux console.
 */
#include "platform/terminal/colour_choice.h"

namespace terminal {

ColourChoice ChooseColours(std::optional<ColourMode> asked, std::string_view colorterm,
                           std::string_view term, bool noColour, bool inTmux) {
  const bool linuxConsole = term == "linux" || term.starts_with("linux-");
  ColourChoice choice{DetectColourMode(colorterm, term), PaletteUse::Ask,
                      linuxConsole ? PaletteDialect::LinuxConsole : PaletteDialect::Xterm};
  if (asked == ColourMode::Palette) {
    // The detected depth stays, for use once the palette is given back.
    choice.palette = PaletteUse::Always;
  } else if (asked) {
    choice.depth = *asked;
    choice.palette = PaletteUse::Never;
  } else if (noColour) {
    choice.depth = ColourMode::Monochrome;
    choice.palette = PaletteUse::Never;
  } else if (inTmux || linuxConsole) {
    choice.palette = PaletteUse::Never;
  }
  return choice;
}

}  // namespace terminal
