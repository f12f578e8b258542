/*
 * Judges the pace of a fade from the pictures seen of it. FadeInSteps and ScreenChangeSteps give
 * the schedule of levels and frames, and FadeAfter cuts one fade out of a longer recording.
 * TimeFade then lines the recording up with the schedule by their longest common subsequence, and
 * from the matched pairs counts lost and doubled steps and works out the duration. No state is
 * kept between calls.
 */
#include "bench/fade_check.h"

#include <algorithm>

#include "platform/pc/frame.h"

namespace bench {

namespace {

constexpr int kFullLevel = 63;

}  // namespace

std::optional<int> LevelOfComponent(int component) {
  for (int level = 0; level <= kFullLevel; ++level) {
    if (pc::DacTo8Bit(static_cast<std::uint8_t>(level)) == component) return level;
  }
  return std::nullopt;
}

std::vector<ExpectedStep> FadeInSteps() {
  std::vector<ExpectedStep> steps;
  for (int level = 1; level <= kFullLevel; ++level) steps.push_back({level, level});
  return steps;
}

std::vector<ExpectedStep> ScreenChangeSteps() {
  std::vector<ExpectedStep> steps;
  for (int level = kFullLevel - 1; level >= 0; --level)
    steps.push_back({level, kFullLevel - level});
  for (int level = 1; level <= kFullLevel; ++level) {
    // Level 1 falls in frame 65 and level 63 in frame 127. Levels 1 to 62 occur in both halves, so
    // only their order tells the halves apart.
    steps.push_back({level, kFullLevel + 1 + level});
  }
  return steps;
}

// Empty if no step after `from` is below full level; if full level never returns, the result runs
// to the end of `steps`. A screen change comes out whole, since its fade out starts at 62 and full
// level is next reached at the end of the fade in.
std::vector<FadeStep> FadeAfter(const std::vector<FadeStep>& steps,
                                std::chrono::steady_clock::time_point from) {
  const auto first = std::find_if(steps.begin(), steps.end(), [from](const FadeStep& s) {
    return s.at > from && s.level < kFullLevel;
  });
  auto last =
      std::find_if(first, steps.end(), [](const FadeStep& s) { return s.level == kFullLevel; });
  if (last != steps.end()) ++last;
  return {first, last};
}

FadeTiming TimeFade(const std::vector<FadeStep>& steps, const std::vector<ExpectedStep>& expected,
                    int frames) {
  // The longest run of steps that shows expected levels in their order:
  // longest[i][j] over steps from i and expected steps from j.
  const std::size_t n = steps.size(), m = expected.size();
  // The extra row and column of zeros stand for an exhausted list. Filling from the back means the
  // entries each cell needs are ready: levels 1, 3 against 1, 2, 3 give 2 at [0][0].
  std::vector<std::vector<int>> longest(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      longest[i][j] = steps[i].level == expected[j].level
                          ? longest[i + 1][j + 1] + 1
                          : std::max(longest[i + 1][j], longest[i][j + 1]);
    }
  }
  FadeTiming timing;
  struct Seen {
    std::chrono::steady_clock::time_point at;
    int frame;
  };
  std::optional<Seen> first, last;
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (steps[i].level != expected[j].level || longest[i][j] != longest[i + 1][j + 1] + 1) {
      // Passes over whichever side keeps the longer match ahead; on a tie the recorded step goes
      // first.
      if (longest[i + 1][j] >= longest[i][j + 1]) {
        ++i;
      } else {
        ++j;
      }
      continue;
    }
    ++timing.shown;
    if (last) {
      const double gap =
          std::chrono::duration<double>(steps[i].at - last->at).count() / kFrameSeconds;
      // Half a frame of jitter is allowed: steps due one frame apart may be 1.4 apart but not 1.6.
      // Around a lost level the due distance is already 2, so the loss is not counted as doubling
      // too.
      if (gap > expected[j].frame - last->frame + 0.5) ++timing.doubled;
    }
    last = Seen{steps[i].at, expected[j].frame};
    if (!first) first = last;
    ++i;
    ++j;
  }
  timing.lost = static_cast<int>(m) - timing.shown;
  // Fewer than two matches give no spacing, and seconds stays 0. A full fade in spans 62
  // intervals, frames 1 to 63, which are scaled up to its 64 frames.
  if (first && last->frame > first->frame) {
    timing.seconds = std::chrono::duration<double>(last->at - first->at).count() /
                     (last->frame - first->frame) * frames;
  }
  return timing;
}

}  // namespace bench
