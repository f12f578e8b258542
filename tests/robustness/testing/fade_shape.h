#pragma once

#include <string>
#include <vector>

#include "platform/pc/trace.h"

// What a fade must look like in a trace, written out independently of the
// display code so that tests and fuzzers can hold a run to it. A fade step
// is a write of all 768 DAC bytes from entry 0 followed at once by a pause;
// a fade is a run of steps with nothing else between them.

// Everything wrong with the fades of `trace`: a fade of other than 64 steps,
// a step that is not the system's palette at one level, levels that do not
// go one at a time from zero to full or from full to zero, a step that is
// not in the frame after the one before. A run stopped from outside may end
// in the middle of a fade: with `lastMayBeCut`, a fade that ends the trace
// is held to its steps so far. Empty when every fade is well formed.
std::vector<std::string> FadeProblems(const pc::Trace& trace, bool lastMayBeCut);
