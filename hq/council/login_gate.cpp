#include "hq/council/login_gate.h"

#include <algorithm>

#include "hq/council/credentials.h"

namespace hq {
namespace {

std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What a login against no member is checked against, so that a wrong name
// takes as long as a wrong password.
const std::string& UnknownMemberHash() {
  static const std::string hash = HashPassword(NewToken());
  return hash;
}

}  // namespace

LoginGate::LoginGate(Store& store, LoginLimits limits)
    : store_(store),
      limits_(limits),
      throttle_(limits.throttle),
      hashing_(std::clamp<std::ptrdiff_t>(limits.hashing, 1, kMostHashing)) {}

LoginGate::Result LoginGate::Check(const std::string& name, std::string_view password,
                                   const std::string& address) {
  if (name.empty() || name.size() > kMemberNameMost) return {Outcome::Wrong};
  const auto window = static_cast<unsigned>(
      std::chrono::duration_cast<std::chrono::seconds>(limits_.throttle.window).count());
  const std::int64_t now = SecondsNow();
  const auto hash = store_.MemberHash(name);
  const bool locked = hash && store_.LockedUntil(name, now).has_value();
  const auto verdict = throttle_.Begin(name, address, locked);
  if (verdict == LoginThrottle::Verdict::Refused) return {Outcome::Throttled, window};
  // Only a member's name is locked: made-up ones are forgotten with the throttle's tables.
  if (verdict == LoginThrottle::Verdict::CountedLockBegins && hash)
    store_.LockMember(name, now + window);

  if (!hashing_.try_acquire()) {
    throttle_.TakeBack(name, address, false);
    return {Outcome::Busy, 1};
  }
  bool right = false;
  {
    const struct Release {
      std::counting_semaphore<kMostHashing>& slots;
      ~Release() { slots.release(); }
    } release{hashing_};
    right = VerifyPassword(hash ? *hash : UnknownMemberHash(), password) && hash;
  }
  if (!right) return {Outcome::Wrong};
  throttle_.TakeBack(name, address, true);
  return {Outcome::Right};
}

}  // namespace hq
