#pragma once

#include <string>
#include <string_view>

namespace hq {

// A text as it may be printed for a person on a terminal: every control
// character shown instead of acted on, C0 and DEL as \xHH, C1 as \uHHHH,
// and a byte that is not UTF-8 as \xHH. The rest is left as it is.
std::string VisibleText(std::string_view text);

}  // namespace hq
