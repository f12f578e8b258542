/*
 * Drives the throttle with explicit times to check both limits and their expiry, then with the
 * default clock to check that a success resets a name.
 */
#include "hq/council/login_throttle.h"

#include <gtest/gtest.h>

namespace hq {
namespace {

TEST(LoginThrottle, RefusesANameAndAnAddressThatFailedTooOftenUntilTheWindowPasses) {
  LoginThrottle throttle(3, 5, std::chrono::minutes(15));
  const auto start = LoginThrottle::Clock::now();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(throttle.Allowed("alice", "10.0.0.1", start));
    throttle.Failed("alice", "10.0.0.1", start);
  }
  // The address is new here, so the refusal comes from the name's three failures.
  EXPECT_FALSE(throttle.Allowed("alice", "10.0.0.9", start));
  // The address has three failures, still under its five.
  EXPECT_TRUE(throttle.Allowed("bob", "10.0.0.1", start));
  throttle.Failed("bob", "10.0.0.1", start);
  throttle.Failed("carol", "10.0.0.1", start);
  // Five failures from the address in all: no name gets in from there.
  EXPECT_FALSE(throttle.Allowed("dave", "10.0.0.1", start));
  EXPECT_TRUE(throttle.Allowed("dave", "10.0.0.2", start));
  // Exactly fifteen minutes already counts as past the window.
  EXPECT_TRUE(throttle.Allowed("alice", "10.0.0.9", start + std::chrono::minutes(15)));
  EXPECT_TRUE(throttle.Allowed("dave", "10.0.0.1", start + std::chrono::minutes(15)));
}

TEST(LoginThrottle, ARightPasswordClearsTheNamesFailures) {
  LoginThrottle throttle(2, 100);
  throttle.Failed("alice", "a");
  throttle.Succeeded("alice");
  throttle.Failed("alice", "a");
  // Had the first failure been kept, this would be the second and reach the limit of 2.
  EXPECT_TRUE(throttle.Allowed("alice", "a"));
  throttle.Failed("alice", "a");
  EXPECT_FALSE(throttle.Allowed("alice", "a"));
}

}  // namespace
}  // namespace hq
