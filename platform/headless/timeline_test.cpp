/*
 * Checks the key lists that chained Timeline calls build, without running a machine.
 */
#include "platform/headless/timeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace headless {
namespace {

constexpr pc::timing::Nanoseconds kMs = pc::timing::kMillisecond;

struct Expected {
  pc::timing::Nanoseconds at;
  TimedKey::Kind kind;
  std::uint8_t character, scanCode;
};

void ExpectKeys(const Timeline& timeline, const std::vector<Expected>& expected) {
  // A fatal check, so the loop below never indexes past the end of the shorter list.
  ASSERT_EQ(timeline.keys().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TimedKey& key = timeline.keys()[i];
    EXPECT_EQ(key.at, expected[i].at) << i;
    EXPECT_EQ(key.kind, expected[i].kind) << i;
    EXPECT_EQ(key.character, expected[i].character) << i;
    EXPECT_EQ(key.scanCode, expected[i].scanCode) << i;
  }
}

constexpr auto kKey = TimedKey::Kind::Key;

// With no moment and no gap set, each key takes the time of the one before, and the first takes 0.
TEST(Timeline, KeysWithoutMomentsAreTypedAheadAtOnce) {
  Timeline timeline;
  timeline.Text("a1").Enter().Escape().Backspace();
  ExpectKeys(timeline, {{0, kKey, 'a', 0x1E},
                        {0, kKey, '1', 0x02},
                        {0, kKey, 13, 0x1C},
                        {0, kKey, 27, 0x01},
                        {0, kKey, 8, 0x0E}});
}

TEST(Timeline, ExtendedKeysHaveNoCharacter) {
  Timeline timeline;
  timeline.Up().Down().Left().Right().Insert().Delete().Extended(0x3B);
  ExpectKeys(timeline, {{0, kKey, 0, 72},
                        {0, kKey, 0, 80},
                        {0, kKey, 0, 75},
                        {0, kKey, 0, 77},
                        {0, kKey, 0, 82},
                        {0, kKey, 0, 83},
                        {0, kKey, 0, 0x3B}});
}

// The gap of 10 ms gives 110 and 120. After counts from z and leaves the gap out, so w is at 620
// and not 630. At(50) goes back in time, yet the break stays last in the list, with both codes 0.
TEST(Timeline, AtAfterAndGapPlaceTheKeys) {
  Timeline timeline;
  timeline.At(100).Key('x').Gap(10).Text("yz").After(500).Key('w').At(50).CtrlBreak();
  ExpectKeys(timeline, {{100 * kMs, kKey, 'x', 0x2D},
                        {110 * kMs, kKey, 'y', 0x15},
                        {120 * kMs, kKey, 'z', 0x2C},
                        {620 * kMs, kKey, 'w', 0x11},
                        {50 * kMs, TimedKey::Kind::CtrlBreak, 0, 0}});
}

}  // namespace
}  // namespace headless
