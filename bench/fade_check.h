#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/pc/timing.h"

namespace bench {

// A fade seen from outside: each picture the face showed, with the level
// it was at. The screen's brightest colours have a component of 63, so
// the brightest component of a picture names the level: at level L it is
// L, shown as the 8-bit intensity of L.
struct FadeStep {
  std::chrono::steady_clock::time_point at;
  int level = 0;
};

// The level whose 8-bit intensity is `component`, if one is.
std::optional<int> LevelOfComponent(int component);

// A level the fade shows, and the frame of the fade it is shown in.
struct ExpectedStep {
  int level = 0;
  int frame = 0;
};

// The levels a fade in shows: 1 to 63 in frames 1 to 63 of its 64 (level 0
// is the black it starts from).
std::vector<ExpectedStep> FadeInSteps();
// A screen change, 128 frames: a fade out, levels 62 to 0 in frames 1 to 63
// (level 63 is the screen as it was), the mode reset, and a fade in, levels
// 1 to 63 in frames 65 to 127.
std::vector<ExpectedStep> ScreenChangeSteps();

struct FadeTiming {
  double seconds = 0;  // the whole fade, from its steps' mean spacing
  int shown = 0;       // expected levels seen
  int lost = 0;        // expected levels never seen
  int doubled = 0;     // steps that lasted a frame longer than they should
};

inline constexpr double kFrameSeconds =
    static_cast<double>(pc::timing::kDotsPerFrame) / static_cast<double>(pc::timing::kDotClockHz);

// The steps after `from` of the first fade that begins then: from the
// first below full level to the first at full level after it.
std::vector<FadeStep> FadeAfter(const std::vector<FadeStep>& steps,
                                std::chrono::steady_clock::time_point from);

// Matches `steps` to `expected`, as many as can be in their order (other
// levels are passed over), and times the fade of `frames` frames.
FadeTiming TimeFade(const std::vector<FadeStep>& steps, const std::vector<ExpectedStep>& expected,
                    int frames);

}  // namespace bench
