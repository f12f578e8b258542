#pragma once

#include <string>
#include <string_view>

namespace hq {

// The UTF-8 of code page 437 text, as a report's viewer shows it.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace hq
