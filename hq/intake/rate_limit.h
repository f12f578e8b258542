#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace hq {

// At most `perMinute` submissions from one address in any minute (0: no
// limit). Addresses quiet for a minute are forgotten.
class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(unsigned perMinute) : perMinute_(perMinute) {}

  // Counts one submission from `address`; false when it is one too many.
  bool Take(const std::string& address, Clock::time_point now = Clock::now());

 private:
  unsigned perMinute_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Clock::time_point>> recent_;
  Clock::time_point lastSweep_{};
};

}  // namespace hq
