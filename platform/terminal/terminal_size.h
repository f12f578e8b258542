#pragma once

#include <optional>
#include <string>

#include "platform/terminal/colour_mode.h"
#include "platform/terminal/palette_sequences.h"

namespace terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// The size of the terminal on `fd`, if it tells.
std::optional<TerminalSize> QuerySize(int fd);

// Whether the 80x25 screen fits whole.
bool FitsScreen(TerminalSize size);

// Where the screen's top left cell stands: centred, so that a larger
// terminal frames it evenly.
TerminalSize ScreenOrigin(TerminalSize size);

// The bytes that clear a terminal too small for the screen and ask for a
// larger one, each line within its width. Drawn in light grey on black,
// told in `mode` as explicitly as it can be: never in the terminal's
// default colours, which palette mode has made black on black, and in
// palette mode with the two entries it uses set first.
std::string SizeNotice(TerminalSize size, ColourMode mode, PaletteDialect dialect);

}  // namespace terminal
