#include "platform/door/time_limit.h"

#include <limits>

namespace door {

std::optional<pc::timing::Nanoseconds> TimeAllowed(std::uint64_t seconds) {
  using pc::timing::Nanoseconds;
  constexpr Nanoseconds kSecond = 1'000'000'000;
  // Half of what the clock holds, so that the deadline, counted from the
  // steady clock's now (the time since boot), cannot pass its end either.
  constexpr auto kMostSeconds =
      static_cast<std::uint64_t>(std::numeric_limits<Nanoseconds>::max() / kSecond / 2);
  if (seconds > kMostSeconds) return std::nullopt;
  return static_cast<Nanoseconds>(seconds) * kSecond;
}

}  // namespace door
