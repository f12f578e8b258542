#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hq {

// A council member's password is at least 12 characters and not easy to
// guess: not a common password, a word, a name, a keyboard run, a date or
// the member's own name, as zxcvbn's estimate of its guesses tells. Why
// it is refused, in one line, or nothing when it is taken.
std::optional<std::string> WhyPasswordRefused(std::string_view password, std::string_view member);

}  // namespace hq
