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

// The terminal's palette entries 0-15 (ANSI order), as far as they are known.
using PaletteEntries = std::array<std::optional<pc::Rgb>, 16>;

// Sets the terminal's palette entry `index` (0-15) to `colour`.
void AppendPaletteEntry(PaletteDialect dialect, int index, pc::Rgb colour, std::string& out);

// Asks for the entries 0-15, then for the primary device attributes, which
// every terminal answers: an answer of the colours that comes before that
// one shows a terminal that keeps a palette it lets us change.
std::string PaletteQuery();

// Gives the terminal its palette back: each entry it was found with set
// again (for a terminal that knows no reset), then the reset to its own
// colours.
std::string PaletteGiveBack(PaletteDialect dialect, const PaletteEntries& found);

}  // namespace terminal
