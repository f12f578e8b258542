#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/timing.h"

namespace door {

// The time a caller with `seconds` left on the board may stay, or none for
// no limit: so many seconds that the steady clock could not count to their
// end (a board gives a number that large for a caller it never ends).
std::optional<pc::timing::Nanoseconds> TimeAllowed(std::uint64_t seconds);

}  // namespace door
