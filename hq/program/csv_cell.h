#pragma once

#include <string>
#include <string_view>

namespace hq {

// A text as one CSV cell, quoted where it holds a comma, a quote or a line
// end. Unless `exact`, a text a spreadsheet would take for a formula (one
// beginning with =, +, -, @, a tab or a carriage return) gets a leading
// apostrophe, so that it is shown and never run.
std::string CsvCell(std::string_view text, bool exact);

}  // namespace hq
