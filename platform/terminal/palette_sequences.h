#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/pc/frame.h"

namespace terminal {

// How a terminal is told its palette: xterm's OSC 4 and OSC 104 (VTE,
// kitty, WezTerm, foot, Windows Terminal, Alacritty and others took them
// over), or the Linux console's own ESC ] P and ESC ] R.
enum class PaletteDialect : std::uint8_t { Xterm, LinuxConsole };

// The colours a terminal was found with, as far as it answered.
struct FoundColours {
  std::array<std::optional<pc::Rgb>, 16> palette;  // entries 0-15, ANSI order
  std::optional<pc::Rgb> background;               // the default background
};

// Sets the terminal's palette entry `index` (0-15) to `colour`.
void AppendPaletteEntry(PaletteDialect dialect, int index, pc::Rgb colour, std::string& out);

// Sets the terminal's default background (OSC 11), which xterm also paints
// its margin and any area it clears with. The Linux console has none.
void AppendDefaultBackground(PaletteDialect dialect, pc::Rgb colour, std::string& out);

// Asks for the entries 0-15 and the default background, then for the
// primary device attributes, which every terminal answers: an answer of the
// colours that comes before that one shows a terminal that keeps a palette
// it lets us change.
std::string PaletteQuery();

// Gives the terminal its colours back: each it was found with set again
// exactly (a theme may have set it at run time, which a reset would lose),
// and only those that got no answer reset to the terminal's own.
std::string PaletteGiveBack(PaletteDialect dialect, const FoundColours& found);

}  // namespace terminal
