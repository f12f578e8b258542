#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/terminal_screen.h"

namespace terminal {

// Appends the SGR that makes a BBS client draw `cell` in its colours, in
// the sixteen colours as the ANSI of BBS clients has them: a bright
// foreground as bold, a bright background as blink (which a client in iCE
// colour mode shows as the bright background). `foreground` and
// `background` are the colours in force, ANSI numbers 0-15 or larger for
// unknown, and are updated. Bold and blink are turned off by a reset, which
// every BBS client knows, not by the SGR that clear one of them alone;
// after it both colours are set, never left to the client's defaults.
void AppendBbsColours(const TerminalCell& cell, std::uint32_t& foreground,
                      std::uint32_t& background, std::string& out);

}  // namespace terminal
