/*
 * Passes explicit times to check that the limit slides with the minute, is kept per address, and
 * is off at zero.
 */
#include "hq/intake/rate_limit.h"

#include <gtest/gtest.h>

namespace hq {
namespace {

TEST(RateLimit, TakesNAMinuteFromEachAddressAndMoreAsTheMinuteMovesOn) {
  RateLimit limit(3);
  const auto start = RateLimit::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Take("10.0.0.1", start + std::chrono::seconds(i)));
  EXPECT_FALSE(limit.Take("10.0.0.1", start + std::chrono::seconds(10)));
  EXPECT_TRUE(limit.Take("10.0.0.2", start + std::chrono::seconds(10)));
  // The first falls out of the minute; the refused one was not counted.
  EXPECT_TRUE(limit.Take("10.0.0.1", start + std::chrono::seconds(60)));
  EXPECT_FALSE(limit.Take("10.0.0.1", start + std::chrono::seconds(60)));
  // At 62 seconds the entries of seconds 1 and 2 have expired, leaving only the one from second
  // 60.
  EXPECT_TRUE(limit.Take("10.0.0.1", start + std::chrono::seconds(62)));
}

TEST(RateLimit, OfZeroTakesEverything) {
  RateLimit limit(0);
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(limit.Take("10.0.0.1"));
}

}  // namespace
}  // namespace hq
