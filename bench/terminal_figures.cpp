#include "bench/terminal_figures.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "bench/pty_program.h"
#include "bench/scratch_directory.h"
#include "bench/screen_levels.h"
#include "bench/sent_frames.h"

namespace bench {

namespace {

using std::chrono::milliseconds;

constexpr int kFullLevel = 63;
// Long enough for the start-up fade (0.913 s) and the program's start.
constexpr milliseconds kStartUp{1'500};
constexpr milliseconds kIdle{10'000};
// Long enough for a screen change (1.826 s).
constexpr milliseconds kScreenChange{2'500};
constexpr milliseconds kLongest{5'000};

std::vector<std::string> Environment() {
  return {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The steps after `from` up to the first at full level after one below it.
std::vector<FadeStep> OneFade(const std::vector<FadeStep>& steps, Clock::time_point from) {
  auto first = std::find_if(steps.begin(), steps.end(), [from](const FadeStep& s) {
    return s.at > from && s.level < kFullLevel;
  });
  auto last =
      std::find_if(first, steps.end(), [](const FadeStep& s) { return s.level == kFullLevel; });
  if (last != steps.end()) ++last;
  return {first, last};
}

}  // namespace

TerminalRun RunTerminalFace(const std::filesystem::path& program, int keys) {
  const ScratchDirectory directory;
  PtyProgram run({program.string()}, directory.path(), Environment());
  TerminalRun figures;

  run.ReadFor(kStartUp);

  const double cpuBefore = run.CpuSeconds();
  const Clock::time_point idleFrom = Clock::now();
  run.ReadFor(kIdle);
  figures.idleCpuShare = (run.CpuSeconds() - cpuBefore) /
                         std::chrono::duration<double>(Clock::now() - idleFrom).count();

  const Clock::time_point chosen = run.Type("\r");
  run.ReadFor(kScreenChange);
  const std::vector<FadeStep> levels = ScreenLevels(run);
  figures.startUpFade = TimeFade(OneFade(levels, run.started()), FadeInSteps(), 64);
  figures.screenChange = TimeFade(OneFade(levels, chosen), ScreenChangeSteps(), 128);

  // Two letters in turn, so that every key changes the field even once it
  // is full and the last cell is typed over.
  for (int i = 0; i < keys; ++i) {
    // Keys at moments spread over the frame.
    run.ReadFor(milliseconds(20 + (i * 37) % 41));
    const std::string key(1, i % 2 == 0 ? 'x' : 'y');
    const std::size_t from = run.output().size();
    const Clock::time_point typed = run.Type(key);
    if (!run.ReadUntilSent(key, from, Clock::now() + kLongest)) {
      throw std::runtime_error("a key typed into the form never showed");
    }
    const std::size_t shown = run.output().find(key, from);
    const std::size_t begin = run.output().rfind(kFrameBegins, shown);
    const std::size_t frameStart = begin != std::string::npos && begin >= from ? begin : shown;
    figures.keyToScreenMs.push_back(Milliseconds(run.ArrivalOf(frameStart) - typed));
  }
  return figures;
}

StartTimes TimeStarts(const std::filesystem::path& program, int runs) {
  const ScratchDirectory directory;
  std::vector<double> firstFrame, version;
  for (int i = 0; i < runs; ++i) {
    PtyProgram run({program.string()}, directory.path(), Environment());
    // A repaint starts by clearing the screen.
    if (!run.ReadUntilSent("\x1b[2J", 0, Clock::now() + kLongest)) {
      throw std::runtime_error("the program sent no frame");
    }
    firstFrame.push_back(Milliseconds(run.ArrivalOf(run.output().find("\x1b[2J")) - run.started()));

    PtyProgram versionRun({program.string(), "--version"}, directory.path(), Environment());
    if (!versionRun.ReadUntilSent("kestrion", 0, Clock::now() + kLongest)) {
      throw std::runtime_error("the program did not say its version");
    }
    version.push_back(Milliseconds(versionRun.ArrivalOf(0) - versionRun.started()));
  }
  return {Median(firstFrame), Median(version)};
}

long PeakMemory(const std::filesystem::path& program) {
  const ScratchDirectory directory;
  PtyProgram run({program.string()}, directory.path(), Environment());
  long peak = 0;
  // Reads in short slices, looking at the peak after each.
  const auto readFor = [&run, &peak](Clock::duration duration) {
    for (const Clock::time_point end = Clock::now() + duration;
         Clock::now() < end && !run.closed();) {
      run.ReadFor(milliseconds(10));
      peak = std::max(peak, run.PeakResidentKib());
    }
  };
  readFor(kStartUp);
  run.Type("\r");
  readFor(kScreenChange);
  // The Artist form's seventeen fields; the second is the two-letter
  // abbreviation that names the report.
  constexpr int kFields = 17;
  for (int field = 0; field < kFields; ++field) {
    run.Type(field == 1 ? "XY\r" : "Benchmark answer\r");
    readFor(milliseconds(50));
  }
  // The report is written and the finish screen fades in; any key leaves it.
  readFor(kScreenChange);
  run.Type(" ");
  readFor(kScreenChange);
  // Up from the first entry wraps to Exit, which fades out and ends.
  run.Type("\x1b[A");
  readFor(milliseconds(200));
  run.Type("\r");
  readFor(kLongest);
  if (run.Wait(kLongest).status != 1 || !std::filesystem::exists(directory.path() / "XY-ART.APP")) {
    throw std::runtime_error("the application did not run to its end");
  }
  return peak;
}

}  // namespace bench
