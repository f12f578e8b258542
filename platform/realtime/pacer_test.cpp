/*
 * Checks the mapping with made-up moments instead of a clock, so results are exact. Most tests
 * first tie real 100 ms to machine 0, then ask about a later moment.
 */
#include "platform/realtime/pacer.h"

#include <gtest/gtest.h>

namespace realtime {
namespace {

using pc::timing::Nanoseconds;
using Lag = Pacer::Lag;

constexpr Nanoseconds kMs = pc::timing::kMillisecond;

// The most forgiven lag of each face: the terminal's short one, the
// window's long one.
class PacerTest : public testing::TestWithParam<Nanoseconds> {
 protected:
  Nanoseconds MostLag() const { return GetParam(); }
  Pacer pacer_{GetParam()};
};

TEST_P(PacerTest, TiesTheClocksAtTheFirstCall) {
  for (const Lag lag : {Lag::Forgiven, Lag::Kept}) {
    // A new Pacer for each lag, since only a first call ties the clocks: the origin is 4980 ms, so
    // 5010 gives 30.
    Pacer pacer(MostLag());
    EXPECT_EQ(pacer.MachineTimeAt(5'000 * kMs, 20 * kMs, lag), 20 * kMs);
    EXPECT_EQ(pacer.MachineTimeAt(5'010 * kMs, 20 * kMs, lag), 30 * kMs);
  }
}

TEST_P(PacerTest, LetsTheMachineRunAhead) {
  pacer_.MachineTimeAt(100 * kMs, 0, Lag::Forgiven);
  EXPECT_EQ(pacer_.MachineTimeAt(101 * kMs, 500 * kMs, Lag::Forgiven), 1 * kMs);
}

TEST_P(PacerTest, LetsTheMachineCatchUpALittle) {
  pacer_.MachineTimeAt(100 * kMs, 0, Lag::Forgiven);
  // A lag equal to the most forgiven is still kept; one nanosecond more, tested below, moves the
  // origin.
  EXPECT_EQ(pacer_.MachineTimeAt(100 * kMs + MostLag(), 0, Lag::Forgiven), MostLag());
}

TEST_P(PacerTest, ForgivesAStall) {
  pacer_.MachineTimeAt(100 * kMs, 0, Lag::Forgiven);
  // The origin moves from 100 to 2060 ms, which is why 2105 then gives 45.
  EXPECT_EQ(pacer_.MachineTimeAt(2'100 * kMs, 40 * kMs, Lag::Forgiven), 40 * kMs);
  EXPECT_EQ(pacer_.MachineTimeAt(2'105 * kMs, 40 * kMs, Lag::Forgiven), 45 * kMs);
}

TEST_P(PacerTest, ForgivesOnlyPastTheMostLag) {
  pacer_.MachineTimeAt(100 * kMs, 0, Lag::Forgiven);
  EXPECT_EQ(pacer_.MachineTimeAt(100 * kMs + MostLag() + 1, 0, Lag::Forgiven), 0);
}

TEST_P(PacerTest, KeepsTheLagOfAnIdleMachine) {
  pacer_.MachineTimeAt(100 * kMs, 0, Lag::Forgiven);
  EXPECT_EQ(pacer_.MachineTimeAt(2'100 * kMs, 40 * kMs, Lag::Kept), 2'000 * kMs);
  // Once it has followed, the clocks stay tied where they were.
  EXPECT_EQ(pacer_.MachineTimeAt(2'105 * kMs, 2'000 * kMs, Lag::Forgiven), 2'005 * kMs);
}

INSTANTIATE_TEST_SUITE_P(FacesLags, PacerTest, testing::Values(30 * kMs, 250 * kMs));

}  // namespace
}  // namespace realtime
