#pragma once

#include <string>

#include "platform/pc/frame.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/colour_mode.h"

namespace terminal {

// What stays readable on the normal screen once the program has ended, as
// a DOS prompt would go on showing it, in its colours. Text the program
// wrote on a cleared screen (the credit, the report-file messages) stays as
// the rows from the top down to the cursor's line; a screen that still holds
// a picture stays whole. A Ctrl-Break leaves only "^C" and a line break, in
// the terminal's own colours, since the picture it broke off is gone.
std::string PartingText(const pc::Frame& last, ColourMode mode, bool ctrlBreak,
                        Charset charset = Charset::Utf8);

}  // namespace terminal
