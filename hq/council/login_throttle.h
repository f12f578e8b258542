#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace hq {

struct ThrottleLimits {
  unsigned perPair = 5;      // failures of one name from one address
  unsigned perAddress = 20;  // failures from one address, whatever the names
  unsigned perName = 20;     // failures of one name from everywhere: its lock begins
  std::chrono::steady_clock::duration window = std::chrono::minutes(15);
  std::size_t entries = 10000;  // the most kept in each table
};

// Counts failed logins so that an outsider cannot shut a member out: a
// name is refused from an address that failed it `perPair` times, an
// address is refused after `perAddress` failures, and a name that failed
// `perName` times from anywhere is locked: while its lock lasts, it is
// refused from every address that failed it once, and tried from any other.
// An attempt is counted when it begins, before its password is hashed, so
// that attempts at once cannot pass the limits; one that was right, or not
// tried, is taken back. IPv6 addresses count by their /64, which one client
// holds whole. Each table keeps at most `entries`: the expired first, then
// the oldest are forgotten.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(ThrottleLimits limits = {}) : limits_(limits) {}

  enum class Verdict { Refused, Counted, CountedLockBegins };
  // `locked`: whether the name's lock lasts now (it is kept by the caller).
  Verdict Begin(const std::string& name, const std::string& address, bool locked,
                Clock::time_point now = Clock::now());
  // An attempt begun that was not a failure. A right password also forgets
  // the failures of its name from its address.
  void TakeBack(const std::string& name, const std::string& address, bool right);

  std::size_t entries() const;

 private:
  struct Failures {
    unsigned count = 0;
    Clock::time_point first;
  };
  using Table = std::map<std::string, Failures>;
  unsigned Count(Table& table, const std::string& key, Clock::time_point now);
  void Add(Table& table, const std::string& key, Clock::time_point now);
  static void Subtract(Table& table, const std::string& key);

  ThrottleLimits limits_;
  mutable std::mutex mutex_;
  Table byPair_;
  Table byAddress_;
  Table byName_;
};

// What an address counts as: an IPv6 address by its /64, any other whole.
std::string ThrottledAddress(const std::string& address);

}  // namespace hq
