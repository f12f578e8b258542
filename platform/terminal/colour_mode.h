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
};

// "24bit", "256" or "16", as --colors takes them.
std::optional<ColourMode> ParseColourMode(std::string_view name);

// The richest mode the environment claims: COLORTERM names 24-bit colour,
// TERM a 256-colour or direct-colour terminal; anything else gets 16.
ColourMode DetectColourMode(std::string_view colorterm, std::string_view term);

// Text colour `number` (0-15), which the adapter shows as `rgb`, as the
// terminal is told it: 0xRRGGBB, a palette index, or an ANSI colour number.
std::uint32_t TerminalColour(ColourMode mode, int number, pc::Rgb rgb);

// The SGR parameters that select `colour` (from TerminalColour) as the
// foreground or background, without the CSI and the final 'm'.
void AppendColourParameters(ColourMode mode, bool background, std::uint32_t colour,
                            std::string& out);

}  // namespace terminal
