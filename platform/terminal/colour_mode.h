#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/frame.h"

namespace terminal {

// How many colours the terminal can be told.
enum class ColourMode : std::uint8_t {
  TrueColour,  // 24-bit: every colour exactly, every fade step
  Colours256,  // the xterm 256-colour palette: the nearest of its colours
  Colours16,   // the ANSI colours by number: a fade goes black and comes back
  Palette,     // the terminal's 16 colours by number, each set to the adapter's:
               // every colour exactly, and a fade changes the palette alone
  Monochrome,  // no colour at all (NO_COLOR): the terminal's default colours,
               // with intensity and reverse video, as a monochrome monitor
};

// "24bit", "256", "16" or "palette", as --colors takes them.
std::optional<ColourMode> ParseColourMode(std::string_view name);

// The richest mode the environment claims: COLORTERM names 24-bit colour,
// TERM a 256-colour or direct-colour terminal; anything else gets 16.
ColourMode DetectColourMode(std::string_view colorterm, std::string_view term);

// Text colour `number` (0-15), which the adapter shows as `rgb`, as the
// terminal is told it: 0xRRGGBB, a palette index, an ANSI colour number, or
// in monochrome how lit it is (MonochromeLevel).
// In palette mode colour `number` is always the same ANSI colour, whose
// palette entry is set to `rgb` (AnsiColour).
std::uint32_t TerminalColour(ColourMode mode, int number, pc::Rgb rgb);

// How lit a colour is on a monochrome monitor: 0 dark, 1 lit, 2 bright,
// by its strongest component, so that a fade dims it.
std::uint32_t MonochromeLevel(pc::Rgb rgb);

// The ANSI colour number of PC text colour `number` (0-15): the PC has blue
// in bit 0, ANSI red.
int AnsiColour(int number);

// The SGR parameters that select `colour` (from TerminalColour) as the
// foreground or background, without the CSI and the final 'm'. In
// monochrome a cell's foreground is 1 for bold, its background 1 for
// reverse video (see RenderFrame).
void AppendColourParameters(ColourMode mode, bool background, std::uint32_t colour,
                            std::string& out);

}  // namespace terminal
