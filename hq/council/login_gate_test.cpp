#include "hq/council/login_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "hq/council/credentials.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using Outcome = LoginGate::Outcome;

class LoginGateTest : public ::testing::Test {
 protected:
  LoginGateTest() { store.SetMember("alice", HashPassword("right")); }
  testing::ScratchFolder data;
  Store store{data.path()};
};

TEST_F(LoginGateTest, AttemptsAtOnceAreCountedBeforeTheirHashSoNoMoreThanTheLimitAreTried) {
  LoginGate gate(store);
  std::atomic<int> tried = 0;
  std::vector<std::thread> clients;
  for (int i = 0; i < 40; ++i) {
    clients.emplace_back([&] {
      if (gate.Check("alice", "wrong", "10.0.0.1").outcome == Outcome::Wrong) ++tried;
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_LE(tried, 5);
  // Those that found every check busy were not counted: tried now, up to five in all.
  for (Outcome outcome = Outcome::Wrong; outcome != Outcome::Throttled;) {
    outcome = gate.Check("alice", "wrong", "10.0.0.1").outcome;
    if (outcome == Outcome::Wrong) ++tried;
  }
  EXPECT_EQ(tried, 5);
  EXPECT_EQ(gate.Check("alice", "right", "10.0.0.2").outcome, Outcome::Right);
}

TEST_F(LoginGateTest, ANamesLockIsKeptInTheStoreAndPassesAnAddressThatDidNotFailIt) {
  LoginGate gate(store, {.throttle = {.perName = 4}});
  for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    EXPECT_EQ(gate.Check("alice", "wrong", address).outcome, Outcome::Wrong);
    EXPECT_FALSE(store.LockedUntil("alice", 0)) << address;
  }
  EXPECT_EQ(gate.Check("alice", "wrong", "10.0.0.4").outcome, Outcome::Wrong);
  EXPECT_TRUE(store.LockedUntil("alice", 0));
  const auto refused = gate.Check("alice", "right", "10.0.0.1");
  EXPECT_EQ(refused.outcome, Outcome::Throttled);
  EXPECT_EQ(refused.retryAfterSeconds, 15u * 60);
  EXPECT_EQ(gate.Check("alice", "right", "10.0.0.9").outcome, Outcome::Right);
  // Lifted by the council's command, from another process: tried again.
  EXPECT_TRUE(Store(data.path()).Unlock("alice"));
  EXPECT_EQ(gate.Check("alice", "right", "10.0.0.1").outcome, Outcome::Right);
}

TEST_F(LoginGateTest, AMadeUpNameIsNeverLockedAndATooLongOneKeepsNothing) {
  LoginGate gate(store, {.throttle = {.perAddress = 3, .perName = 2}});
  EXPECT_EQ(gate.Check("mallory", "x", "10.0.0.1").outcome, Outcome::Wrong);
  EXPECT_EQ(gate.Check("mallory", "x", "10.0.0.2").outcome, Outcome::Wrong);
  EXPECT_FALSE(store.LockedUntil("mallory", 0));
  const std::string longName(60 * 1024, 'n');
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(gate.Check(longName, "x", "10.0.0.3").outcome, Outcome::Wrong);
  EXPECT_EQ(gate.Check(std::string(kMemberNameMost + 1, 'a'), "x", "10.0.0.3").outcome,
            Outcome::Wrong);
  EXPECT_EQ(gate.Check("alice", "right", "10.0.0.3").outcome, Outcome::Right);
}

}  // namespace
}  // namespace hq
