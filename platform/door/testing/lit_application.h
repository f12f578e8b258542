#pragma once

#include <string_view>

#include "platform/headless/timeline.h"

namespace door::testing {

// An applicant's keys from the program's start: Lit chosen, every field
// answered, some answers edited with the cursor, Insert, Backspace and
// Delete and with keys the field ignores (Home, End, Page Up and Down, F1,
// F2), the Real Name and Handle kept with Enter as offered, `abbreviation`
// and `literature` typed into their fields, the closing screen left and
// Exit chosen.
headless::Timeline LitApplication(std::string_view abbreviation,
                                  std::string_view literature = "Poetry");

}  // namespace door::testing
