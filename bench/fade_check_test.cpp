/*
 * Checks the fade matching on made-up recordings, with no program run and no clock read. OnTime
 * turns a schedule into a perfect recording; the TimeFadeOf tests use it as it is or spoil it in
 * one way, then look at the counts or the duration. Each of them runs for both the fade in and the
 * screen change.
 */
#include "bench/fade_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using bench::ExpectedStep;
using bench::FadeStep;
using bench::kFrameSeconds;
using bench::TimeFade;

TEST(LevelOfComponent, NamesTheLevelOfEachIntensity) {
  EXPECT_EQ(bench::LevelOfComponent(0), 0);
  EXPECT_EQ(bench::LevelOfComponent(4), 1);
  EXPECT_EQ(bench::LevelOfComponent(251), 62);
  EXPECT_EQ(bench::LevelOfComponent(255), 63);
  // Only exact intensities count: 5 is one beside level 1 and names nothing.
  EXPECT_EQ(bench::LevelOfComponent(5), std::nullopt);
}

// The steps of `expected` shown on time, one frame each, from a moment 0.
std::vector<FadeStep> OnTime(const std::vector<ExpectedStep>& expected) {
  std::vector<FadeStep> steps;
  for (const ExpectedStep& e : expected) {
    steps.push_back({std::chrono::steady_clock::time_point(std::chrono::nanoseconds(
                         static_cast<long long>(e.frame * kFrameSeconds * 1e9))),
                     e.level});
  }
  return steps;
}

// `frames` is the length of the whole fade, one more than the last frame in `expected`: 64 after
// 63, 128 after 127.
struct Case {
  const char* name;
  std::vector<ExpectedStep> expected;
  int frames;
};

class TimeFadeOf : public testing::TestWithParam<Case> {};

TEST_P(TimeFadeOf, StepsOnTimeTakeTheWholeFade) {
  const auto timing = TimeFade(OnTime(GetParam().expected), GetParam().expected, GetParam().frames);
  // The tolerance covers the cut to whole nanoseconds in OnTime.
  EXPECT_NEAR(timing.seconds, GetParam().frames * kFrameSeconds, 1e-6);
  EXPECT_EQ(timing.shown, static_cast<int>(GetParam().expected.size()));
  EXPECT_EQ(timing.lost, 0);
  EXPECT_EQ(timing.doubled, 0);
}

TEST_P(TimeFadeOf, AStepNeverShownIsLost) {
  auto steps = OnTime(GetParam().expected);
  // The neighbours of the missing step are now two frames apart, but two are due between them, so
  // nothing counts as doubled.
  steps.erase(steps.begin() + 10);
  const auto timing = TimeFade(steps, GetParam().expected, GetParam().frames);
  EXPECT_EQ(timing.lost, 1);
  EXPECT_EQ(timing.doubled, 0);
}

TEST_P(TimeFadeOf, AStepHeldAFrameLongerIsDoubled) {
  auto steps = OnTime(GetParam().expected);
  // Every step from index 20 on moves by one frame, so only the gap before it grows, from one
  // frame to two. In the fade in the matched span becomes 63 frames over 62 intervals, about 65
  // frames when scaled to 64.
  for (auto step = steps.begin() + 20; step != steps.end(); ++step) {
    step->at += std::chrono::nanoseconds(static_cast<long long>(kFrameSeconds * 1e9));
  }
  const auto timing = TimeFade(steps, GetParam().expected, GetParam().frames);
  EXPECT_EQ(timing.lost, 0);
  EXPECT_EQ(timing.doubled, 1);
  EXPECT_GT(timing.seconds, GetParam().frames * kFrameSeconds);
}

TEST_P(TimeFadeOf, LevelsBesideTheFadeArePassedOver) {
  auto steps = OnTime(GetParam().expected);
  // 63 is also the last level expected, so matching it here would give up all the others; the
  // longest match has to leave it out.
  steps.insert(steps.begin(), {steps.front().at, 63});
  const auto timing = TimeFade(steps, GetParam().expected, GetParam().frames);
  EXPECT_EQ(timing.shown, static_cast<int>(GetParam().expected.size()));
  EXPECT_EQ(timing.lost, 0);
}

INSTANTIATE_TEST_SUITE_P(Fades, TimeFadeOf,
                         testing::Values(Case{"FadeIn", bench::FadeInSteps(), 64},
                                         Case{"ScreenChange", bench::ScreenChangeSteps(), 128}),
                         [](const testing::TestParamInfo<Case>& param) {
                           // The case's name ends the test's name, so it must be unique and hold
                           // only letters, digits or underscores.
                           return param.param.name;
                         });

}  // namespace
