#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/frame.h"
#include "platform/terminal/charset.h"

namespace door::testing {

// The rows of `frame` as a caller's client shows them, in UTF-8 without
// trailing blanks: a UTF-8 terminal each code's own glyph, a BBS client of
// code page 437 the glyph of the byte the door sends for it.
std::vector<std::string> ShownRows(const pc::Frame& frame, terminal::Charset charset);

// The main menu's rows as a client shows them two seconds after the start,
// on the headless machine; nothing for a row the menu animates.
std::vector<std::optional<std::string>> MenuRows(terminal::Charset charset);

// Whether the rows `rowText` gives (0-based) are `rows` where they are known.
bool ShowsRows(const std::vector<std::optional<std::string>>& rows,
               const std::function<std::string(int)>& rowText);

}  // namespace door::testing
