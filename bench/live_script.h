#pragma once

#include <chrono>
#include <string>
#include <vector>

// What the real-time benchmarks do with the program, in either face.
namespace bench::live_script {

using std::chrono::milliseconds;

// Long enough for the program to start and fade in (0.913 s).
inline constexpr milliseconds kStartUp{1'500};
// The menu animating, for the idle cost.
inline constexpr milliseconds kIdle{10'000};
// Long enough for a screen change (1.826 s).
inline constexpr milliseconds kScreenChange{2'500};
// Between the answers of a form.
inline constexpr milliseconds kBetweenFields{50};
// The most any step may take before the run counts as broken.
inline constexpr milliseconds kLongest{5'000};

// The answers typed into the Artist form's seventeen fields, each ended by
// Enter; the second is the two-letter abbreviation that names the report.
inline std::vector<std::string> ArtistAnswers() {
  std::vector<std::string> answers(17, "Benchmark answer");
  answers[1] = "XY";
  return answers;
}
inline constexpr char kReport[] = "XY-ART.APP";

}  // namespace bench::live_script
