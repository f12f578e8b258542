#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/terminal/colour_mode.h"
#include "platform/terminal/palette_sequences.h"

namespace terminal {

// Whether the face shows the machine in palette mode.
enum class PaletteUse : std::uint8_t {
  Ask,     // once the terminal has shown it keeps a palette we may set
  Always,  // from the start, as the user chose
  Never,
};

// The colours the terminal face starts with.
struct ColourChoice {
  ColourMode depth;  // without palette mode, and once the palette is given back
  PaletteUse palette;
  PaletteDialect dialect;
  friend bool operator==(const ColourChoice&, const ColourChoice&) = default;
};

// From --colors (none: as the environment says), COLORTERM, TERM, whether
// NO_COLOR asks for no colour (which --colors overrides), and whether the
// program runs inside tmux. Inside tmux the palette is tmux's
// own, drawn in 24-bit colour to the terminal outside, so it saves nothing;
// the Linux console cannot be asked and is set by its own sequences.
ColourChoice ChooseColours(std::optional<ColourMode> asked, std::string_view colorterm,
                           std::string_view term, bool noColour, bool inTmux);

}  // namespace terminal
