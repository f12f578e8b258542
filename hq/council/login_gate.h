#pragma once

#include <chrono>
#include <cstddef>
#include <semaphore>
#include <string>
#include <string_view>

#include "hq/council/login_throttle.h"
#include "hq/store/store.h"

namespace hq {

// The longest name a council member has; a longer one is refused at once.
constexpr std::size_t kMemberNameMost = 64;

struct LoginLimits {
  ThrottleLimits throttle;
  // Argon2id checks run at once, each holding 64 MiB while it runs.
  std::ptrdiff_t hashing = 2;
};

// Whether a login is let in, by name, password and the client's address:
// the name's length, the throttle, and a bound on the password checks
// that run at once. A name's lock is kept in the store, where the
// council's commands see and lift it; it is written when it begins only.
class LoginGate {
 public:
  explicit LoginGate(Store& store, LoginLimits limits = {});

  enum class Outcome { Right, Wrong, Throttled, Busy };
  struct Result {
    Outcome outcome;
    unsigned retryAfterSeconds = 0;  // for Throttled and Busy
  };
  Result Check(const std::string& name, std::string_view password, const std::string& address);

 private:
  static constexpr std::ptrdiff_t kMostHashing = 64;

  Store& store_;
  LoginLimits limits_;
  LoginThrottle throttle_;
  std::counting_semaphore<kMostHashing> hashing_;
};

}  // namespace hq
