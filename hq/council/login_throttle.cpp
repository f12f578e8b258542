#include "hq/council/login_throttle.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace hq {
namespace {

std::string PairKey(const std::string& name, const std::string& address) {
  // A name holds no NUL (a form field of the login is text).
  return name + '\0' + address;
}

}  // namespace

std::string ThrottledAddress(const std::string& address) {
  in6_addr parsed{};
  if (inet_pton(AF_INET6, address.c_str(), &parsed) != 1 || IN6_IS_ADDR_V4MAPPED(&parsed))
    return address;
  std::memset(parsed.s6_addr + 8, 0, 8);
  char text[INET6_ADDRSTRLEN] = "";
  inet_ntop(AF_INET6, &parsed, text, sizeof text);
  return std::string(text) + "/64";
}

unsigned LoginThrottle::Count(Table& table, const std::string& key, Clock::time_point now) {
  const auto found = table.find(key);
  if (found == table.end()) return 0;
  if (now - found->second.first >= limits_.window) {
    table.erase(found);
    return 0;
  }
  return found->second.count;
}

void LoginThrottle::Add(Table& table, const std::string& key, Clock::time_point now) {
  if (!table.contains(key) && table.size() >= limits_.entries) {
    std::erase_if(table,
                  [&](const auto& entry) { return now - entry.second.first >= limits_.window; });
    if (table.size() >= limits_.entries) {
      table.erase(std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return a.second.first < b.second.first;
      }));
    }
  }
  auto& entry = table[key];
  if (entry.count == 0 || now - entry.first >= limits_.window) entry = {0, now};
  ++entry.count;
}

void LoginThrottle::Subtract(Table& table, const std::string& key) {
  const auto found = table.find(key);
  if (found != table.end() && --found->second.count == 0) table.erase(found);
}

LoginThrottle::Verdict LoginThrottle::Begin(const std::string& name, const std::string& address,
                                            bool locked, Clock::time_point now) {
  const std::string from = ThrottledAddress(address);
  const std::string pair = PairKey(name, from);
  const std::lock_guard lock(mutex_);
  const unsigned pairFailures = Count(byPair_, pair, now);
  if (pairFailures >= limits_.perPair || Count(byAddress_, from, now) >= limits_.perAddress ||
      (locked && pairFailures > 0))
    return Verdict::Refused;
  Add(byPair_, pair, now);
  Add(byAddress_, from, now);
  // A lock, once begun, is not lengthened: its name counts again after it.
  if (locked) return Verdict::Counted;
  if (Count(byName_, name, now) + 1 < limits_.perName) {
    Add(byName_, name, now);
    return Verdict::Counted;
  }
  byName_.erase(name);
  return Verdict::CountedLockBegins;
}

void LoginThrottle::TakeBack(const std::string& name, const std::string& address, bool right) {
  const std::string from = ThrottledAddress(address);
  const std::lock_guard lock(mutex_);
  if (right)
    byPair_.erase(PairKey(name, from));
  else
    Subtract(byPair_, PairKey(name, from));
  Subtract(byAddress_, from);
  Subtract(byName_, name);
}

std::size_t LoginThrottle::entries() const {
  const std::lock_guard lock(mutex_);
  return byPair_.size() + byAddress_.size() + byName_.size();
}

}  // namespace hq
