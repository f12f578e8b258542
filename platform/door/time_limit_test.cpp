#include "platform/door/time_limit.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/realtime/pacer.h"

namespace door {
namespace {

TEST(TimeAllowed, IsTheSecondsLeftOrNoLimitWhenTheClockCannotCountThatFar) {
  EXPECT_EQ(TimeAllowed(0), 0u);
  EXPECT_EQ(TimeAllowed(30 * 60), 1'800'000'000'000u);
  // The most a drop file holds (nine digits of minutes), and what boards
  // were seen to give: each would pass the clock's end.
  for (const std::uint64_t minutes :
       {999'999'999ull, 922'337'204ull, 307'445'734ull, 153'722'868ull}) {
    EXPECT_EQ(TimeAllowed(minutes * 60), std::nullopt) << minutes;
  }
  // Whatever is allowed ends after now, however long the machine has run.
  for (const std::uint64_t minutes : {153'722'867ull, 100'000'000ull, 1'000'000ull}) {
    const auto allowed = TimeAllowed(minutes * 60);
    ASSERT_TRUE(allowed) << minutes;
    EXPECT_GT(realtime::SteadyNow() + *allowed, realtime::SteadyNow()) << minutes;
    EXPECT_LE(*allowed, std::numeric_limits<pc::timing::Nanoseconds>::max() / 2) << minutes;
  }
}

}  // namespace
}  // namespace door
