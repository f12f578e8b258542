#include "hq/council/login_throttle.h"

#include <gtest/gtest.h>

#include <vector>

namespace hq {
namespace {

using Verdict = LoginThrottle::Verdict;
using namespace std::chrono_literals;

// One attempt after another, each with the verdict it gets.
struct Attempt {
  const char* name;
  const char* address;
  bool locked;
  Verdict verdict;
  int times = 1;
  LoginThrottle::Clock::duration later = 0s;  // after the first attempt
};

struct Case {
  const char* what;
  std::vector<Attempt> attempts;
};

class LoginThrottleCase : public ::testing::TestWithParam<Case> {};

TEST_P(LoginThrottleCase, GivesEachAttemptItsVerdict) {
  LoginThrottle throttle({.perPair = 3, .perAddress = 5, .perName = 6, .window = 15min});
  const auto start = LoginThrottle::Clock::now();
  int n = 0;
  for (const Attempt& attempt : GetParam().attempts) {
    for (int i = 0; i < attempt.times; ++i, ++n)
      EXPECT_EQ(
          throttle.Begin(attempt.name, attempt.address, attempt.locked, start + attempt.later),
          attempt.verdict)
          << "attempt " << n << ": " << attempt.name << " from " << attempt.address;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginThrottleCase,
    ::testing::Values(
        Case{"an outsider's failures hold back the name from the outsider's address only",
             {{"alice", "10.0.0.1", false, Verdict::Counted, 3},
              {"alice", "10.0.0.1", false, Verdict::Refused},
              {"alice", "10.0.0.2", false, Verdict::Counted},
              {"alice", "10.0.0.1", false, Verdict::Counted, 1, 15min}}},
        Case{"an address that failed often is held back whatever the name",
             {{"alice", "10.0.0.1", false, Verdict::Counted, 3},
              {"bob", "10.0.0.1", false, Verdict::Counted, 2},
              {"carol", "10.0.0.1", false, Verdict::Refused},
              {"carol", "10.0.0.2", false, Verdict::Counted}}},
        Case{"a name failed from many addresses begins its lock once",
             {{"alice", "10.0.0.1", false, Verdict::Counted, 3},
              {"alice", "10.0.0.2", false, Verdict::Counted, 2},
              {"alice", "10.0.0.3", false, Verdict::CountedLockBegins},
              // While it lasts: an address that failed the name waits, any other is tried.
              {"alice", "10.0.0.2", true, Verdict::Refused},
              {"alice", "10.0.0.4", true, Verdict::Counted},
              {"alice", "10.0.0.4", true, Verdict::Refused},
              {"alice", "10.0.0.5", true, Verdict::Counted},
              {"bob", "10.0.0.2", false, Verdict::Counted}}},
        Case{"an IPv6 client counts by its /64; IPv4 seen through IPv6 by its address",
             {{"alice", "2001:db8:1:2::1", false, Verdict::Counted},
              {"alice", "2001:db8:1:2::ff", false, Verdict::Counted},
              {"alice", "2001:db8:1:2:abcd::9", false, Verdict::Counted},
              {"alice", "2001:db8:1:2::7", false, Verdict::Refused},
              {"alice", "2001:db8:1:3::1", false, Verdict::Counted},
              {"bob", "::ffff:10.0.0.1", false, Verdict::Counted, 3},
              {"bob", "::ffff:10.0.0.2", false, Verdict::Counted}}}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(LoginThrottle, AnAttemptTakenBackIsNotAFailureAndARightOneForgetsTheAddresssFailures) {
  LoginThrottle throttle({.perPair = 2, .perAddress = 100});
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(throttle.Begin("alice", "a", false), Verdict::Counted) << i;
    throttle.TakeBack("alice", "a", false);
  }
  EXPECT_EQ(throttle.Begin("alice", "a", false), Verdict::Counted);
  EXPECT_EQ(throttle.Begin("alice", "a", false), Verdict::Counted);
  throttle.TakeBack("alice", "a", true);
  EXPECT_EQ(throttle.Begin("alice", "a", false), Verdict::Counted);
  EXPECT_EQ(throttle.Begin("alice", "a", false), Verdict::Counted);
  EXPECT_EQ(throttle.Begin("alice", "a", false), Verdict::Refused);
}

TEST(LoginThrottle, ItsTablesKeepAtMostTheirEntriesHoweverManyNamesAndAddresses) {
  LoginThrottle throttle({.entries = 100});
  for (int i = 0; i < 5000; ++i)
    throttle.Begin("name" + std::to_string(i), "2001:db8:" + std::to_string(i) + "::1", false);
  EXPECT_LE(throttle.entries(), 300u);
  // The newest are the ones kept.
  EXPECT_EQ(throttle.Begin("name4999", "2001:db8:4999::2", false), Verdict::Counted);
}

}  // namespace
}  // namespace hq
