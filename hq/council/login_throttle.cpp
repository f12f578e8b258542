/*
 * Counts failed logins by name and by address in two maps under one mutex. A caller asks Allowed
 * before it checks a password, then reports the outcome with Failed or Succeeded. A window runs
 * from a key's first failure and is not extended by later ones.
 */
#include "hq/council/login_throttle.h"

namespace hq {

bool LoginThrottle::Over(std::map<std::string, Failures>& failures, const std::string& key,
                         unsigned limit, Clock::time_point now) {
  const auto found = failures.find(key);
  if (found == failures.end()) return false;
  // Dropping the entry here makes the next failure start a new window.
  if (now - found->second.first >= window_) {
    failures.erase(found);
    return false;
  }
  return found->second.count >= limit;
}

bool LoginThrottle::Allowed(const std::string& name, const std::string& address,
                            Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  return !Over(byName_, name, perName_, now) && !Over(byAddress_, address, perAddress_, now);
}

void LoginThrottle::Failed(const std::string& name, const std::string& address,
                           Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  for (auto* failures : {&byName_, &byAddress_}) {
    // Names made up by the thousand are forgotten once their window passes.
    if (failures->size() > 10000)
      std::erase_if(*failures,
                    [&](const auto& entry) { return now - entry.second.first >= window_; });
    auto& entry = (*failures)[failures == &byName_ ? name : address];
    // A new entry has count 0 and no meaningful start time, so the zero count also opens a window.
    if (entry.count == 0 || now - entry.first >= window_) entry = {0, now};
    ++entry.count;
  }
}

void LoginThrottle::Succeeded(const std::string& name) {
  const std::lock_guard lock(mutex_);
  byName_.erase(name);
}

}  // namespace hq
