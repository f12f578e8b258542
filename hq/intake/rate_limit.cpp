/*
 * Keeps the times of accepted submissions by address, and drops those a minute old before
 * counting.
 */
#include "hq/intake/rate_limit.h"

namespace hq {

bool RateLimit::Take(const std::string& address, Clock::time_point now) {
  if (perMinute_ == 0) return true;
  const auto minuteAgo = now - std::chrono::minutes(1);
  const std::lock_guard lock(mutex_);
  if (now - lastSweep_ > std::chrono::minutes(1)) {
    // Calling back() needs a non-empty deque; Take leaves none empty, as an emptied one gets the
    // new time.
    std::erase_if(recent_, [&](const auto& entry) { return entry.second.back() <= minuteAgo; });
    lastSweep_ = now;
  }
  auto& times = recent_[address];
  while (!times.empty() && times.front() <= minuteAgo) times.pop_front();
  if (times.size() >= perMinute_) return false;
  times.push_back(now);
  return true;
}

}  // namespace hq
