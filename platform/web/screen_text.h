#pragma once

#include <string>

#include "platform/pc/frame.h"

namespace web {

// The characters of `frame`'s screen as UTF-8 text, for whoever cannot see
// the picture: one line a row (25, joined by line feeds), each row's code
// page 437 characters as the adapter draws them, with the blanks (space,
// 00h and the no-break space FFh) at a row's end dropped.
std::string ScreenText(const pc::Frame& frame);

}  // namespace web
