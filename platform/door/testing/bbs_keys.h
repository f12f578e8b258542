#pragma once

#include <string>

#include "platform/headless/timeline.h"

namespace door::testing {

// The keys of `keys` as a BBS client sends them, taking by turns the forms
// clients use: Enter as CR, CR LF and CR NUL; Backspace as 08h and 7Fh; the
// cursor and editing keys as ANSI-BBS sequences, the function keys as SS3
// and VT220 sequences; Ctrl-Break as Ctrl-C. Their moments are left out.
std::string BbsBytes(const headless::Timeline& keys);

}  // namespace door::testing
