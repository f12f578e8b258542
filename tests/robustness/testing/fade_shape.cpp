/*
 * Finds runs of full palette writes, each directly followed by a pause, and judges each run as one
 * fade. FadeProblems walks the trace and gathers the indices of a run with IsStep. ProblemsOf then
 * turns each write into a level through LevelOf and checks the count, the start, the direction and
 * the frame of the steps. The levels come from a table computed once from ScreenPalette, so a step
 * counts only when all its bytes match one level.
 */
#include "tests/robustness/testing/fade_shape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "resources/palette.h"

namespace {

using Kind = pc::TraceEvent::Kind;

constexpr std::size_t kEntries = 256;
constexpr unsigned kFullLevel = 63;
constexpr std::size_t kSteps = kFullLevel + 1;

// The last event of a trace is not a step, since no pause follows it. The size test also
// guarantees the 768 bytes that LevelOf indexes without checking.
bool IsStep(const pc::Trace& trace, std::size_t i) {
  return i + 1 < trace.size() && trace[i].kind == Kind::DacWrite && trace[i].value == 0 &&
         trace[i].bytes.size() == 3 * kEntries && trace[i + 1].kind == Kind::Pause;
}

using Palette = std::array<std::uint8_t, 3 * kEntries>;

// The palette at each level as the DAC takes it: red, green, blue of each
// entry.
const std::array<Palette, kFullLevel + 1>& PaletteLevels() {
  static const auto levels = [] {
    std::array<Palette, kFullLevel + 1> palettes{};
    for (unsigned level = 0; level <= kFullLevel; ++level) {
      for (std::size_t i = 0; i < kEntries; ++i) {
        for (std::size_t component = 0; component < 3; ++component) {
          // ScreenPalette holds all 256 values of one component before the next, the DAC takes
          // three per entry: the green of entry 5 moves from 261 to 16. The division rounds down,
          // so a component of 40 at level 31 becomes 1240 / 63 = 19.
          palettes[level][3 * i + component] = static_cast<std::uint8_t>(
              level * ScreenPalette[component * kEntries + i] / kFullLevel);
        }
      }
    }
    return palettes;
  }();
  return levels;
}

// The byte that tells the levels apart best: the brightest of the palette.
std::size_t Brightest() {
  const Palette& full = PaletteLevels()[kFullLevel];
  return static_cast<std::size_t>(std::max_element(full.begin(), full.end()) - full.begin());
}

std::optional<unsigned> LevelOf(const std::vector<std::uint8_t>& bytes) {
  static const std::size_t brightest = Brightest();
  const auto& levels = PaletteLevels();
  for (unsigned level = 0; level <= kFullLevel; ++level) {
    // One byte rules out most wrong levels before the full comparison. Where that byte is 63 at
    // full level it equals the level itself, so only one level gets past it.
    if (bytes[brightest] == levels[level][brightest] &&
        std::equal(bytes.begin(), bytes.end(), levels[level].begin(), levels[level].end())) {
      return level;
    }
  }
  return std::nullopt;
}

// The problems of the fade whose steps are trace[i] for i in `steps`.
std::vector<std::string> ProblemsOf(const pc::Trace& trace, const std::vector<std::size_t>& steps,
                                    bool cut) {
  std::vector<std::string> problems;
  // Needs at least one step, which holds because FadeProblems starts a run only where IsStep is
  // true.
  const std::string at = "the fade at " + std::to_string(trace[steps.front()].at) + " ns: ";
  if (!cut && steps.size() != kSteps) {
    problems.push_back(at + std::to_string(steps.size()) + " steps, not 64");
  }
  std::vector<unsigned> levels;
  for (const std::size_t i : steps) {
    const auto level = LevelOf(trace[i].bytes);
    if (!level) {
      problems.push_back(at + "a step is not the palette at any level");
      // Without a level for every step the order cannot be checked, so the later checks are
      // dropped.
      return problems;
    }
    levels.push_back(*level);
  }
  // The first level alone sets the direction: a fade that starts at 10 is reported for its start
  // and then expected to fall.
  const bool in = levels.front() == 0;
  if (!in && levels.front() != kFullLevel) {
    problems.push_back(at + "starts at level " + std::to_string(levels.front()));
  }
  for (std::size_t n = 1; n < levels.size(); ++n) {
    // Below level 0 the unsigned subtraction wraps to a value no level has, so any step after 0 in
    // a falling fade is reported.
    if (levels[n] != (in ? levels[n - 1] + 1 : levels[n - 1] - 1)) {
      problems.push_back(at + "level " + std::to_string(levels[n]) + " after " +
                         std::to_string(levels[n - 1]));
    }
    if (pc::timing::FrameAt(trace[steps[n]].at) !=
        pc::timing::FrameAt(trace[steps[n - 1]].at) + 1) {
      problems.push_back(at + "step " + std::to_string(n) + " not in the frame after step " +
                         std::to_string(n - 1));
    }
  }
  return problems;
}

}  // namespace

std::vector<std::string> FadeProblems(const pc::Trace& trace, bool lastMayBeCut) {
  std::vector<std::string> problems;
  std::size_t i = 0;
  while (i < trace.size()) {
    if (!IsStep(trace, i)) {
      ++i;
      continue;
    }
    std::vector<std::size_t> steps;
    // Each step takes two events, the write and its pause. The loop leaves i at the first event
    // after the run.
    for (; IsStep(trace, i); i += 2) steps.push_back(i);
    // What may follow a fade stopped from outside: nothing, or the write it
    // was stopped in.
    const bool cut = lastMayBeCut && i + 1 >= trace.size();
    for (std::string& problem : ProblemsOf(trace, steps, cut))
      problems.push_back(std::move(problem));
  }
  return problems;
}
