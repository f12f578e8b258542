/*
 * Checks the pacer with made-up moments, so no test waits: the first call, a machine ahead, a lag
 * at the limit and one past it.
 */
#include "platform/window/pacer.h"

#include <gtest/gtest.h>

namespace window {
namespace {

constexpr pc::timing::Nanoseconds kMs = 1'000'000;

TEST(Pacer, TiesTheClocksAtTheFirstCall) {
  Pacer pacer;
  EXPECT_EQ(pacer.MachineTimeAt(5'000 * kMs, 20 * kMs), 20 * kMs);
  EXPECT_EQ(pacer.MachineTimeAt(5'010 * kMs, 20 * kMs), 30 * kMs);
}

TEST(Pacer, LetsTheMachineRunAhead) {
  Pacer pacer;
  pacer.MachineTimeAt(100 * kMs, 0);
  EXPECT_EQ(pacer.MachineTimeAt(101 * kMs, 500 * kMs), 1 * kMs);
}

TEST(Pacer, LetsTheMachineCatchUpALittle) {
  Pacer pacer;
  pacer.MachineTimeAt(100 * kMs, 0);
  const pc::timing::Nanoseconds lag = Pacer::kMostLag;
  // A lag of exactly kMostLag is still kept, since the comparison is strict.
  EXPECT_EQ(pacer.MachineTimeAt(100 * kMs + lag, 0), lag);
}

TEST(Pacer, ForgivesAStall) {
  Pacer pacer;
  pacer.MachineTimeAt(100 * kMs, 0);
  // The old origin of 100 ms would give 2000 ms, past 40 + 250, so it moves to 2060 ms.
  EXPECT_EQ(pacer.MachineTimeAt(2'100 * kMs, 40 * kMs), 40 * kMs);
  EXPECT_EQ(pacer.MachineTimeAt(2'105 * kMs, 40 * kMs), 45 * kMs);
}

}  // namespace
}  // namespace window
