#pragma once

#include <vector>

#include "bench/fade_check.h"
#include "bench/pty_program.h"

namespace bench {

// The fade level of the terminal's screen after each frame the program
// sent in 24-bit colour: the level whose 8-bit intensity is the brightest
// component on the whole screen, of the backgrounds and of the foregrounds
// of cells that show a glyph. Frames after which no level can be told are
// left out.
std::vector<FadeStep> ScreenLevels(const PtyProgram& program);

}  // namespace bench
