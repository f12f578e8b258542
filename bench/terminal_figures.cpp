#include "bench/terminal_figures.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "bench/live_script.h"
#include "bench/pty_program.h"
#include "bench/screen_levels.h"
#include "bench/sent_frames.h"
#include "platform/headless/scratch_directory.h"

namespace bench {

using namespace live_script;

namespace {

using std::chrono::milliseconds;

std::vector<std::string> Environment() {
  return {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Types `keys` letters at moments spread over the frame, each timed from
// its write to the arrival of the first byte of the update that shows it,
// which `updateStart` finds from the first byte after the write and the
// letter's place in the output. Two letters in turn, so that every key
// changes the field even once it is full and the last cell is typed over.
template <typename UpdateStart>
std::vector<double> KeysToScreen(PtyProgram& run, int keys, UpdateStart updateStart) {
  std::vector<double> ms;
  for (int i = 0; i < keys; ++i) {
    run.ReadFor(milliseconds(20 + (i * 37) % 41));
    const std::string key(1, i % 2 == 0 ? 'x' : 'y');
    const std::size_t from = run.output().size();
    const Clock::time_point typed = run.Type(key);
    if (!run.ReadUntilSent(key, from, Clock::now() + kLongest)) {
      throw std::runtime_error("a key typed into the field never showed");
    }
    const std::size_t shown = run.output().find(key, from);
    ms.push_back(Milliseconds(run.ArrivalOf(updateStart(run.output(), from, shown)) - typed));
  }
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

TerminalRun RunTerminalFace(const std::filesystem::path& program, int keys) {
  const headless::ScratchDirectory directory;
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
  figures.startUpFade = TimeFade(FadeAfter(levels, run.started()), FadeInSteps(), 64);
  figures.screenChange = TimeFade(FadeAfter(levels, chosen), ScreenChangeSteps(), 128);

  // The frame that shows a key begins its synchronized update.
  figures.keyToScreenMs =
      KeysToScreen(run, keys, [](const std::string& output, std::size_t from, std::size_t shown) {
        const std::size_t begin = output.rfind(kFrameBegins, shown);
        return begin != std::string::npos && begin >= from ? begin : shown;
      });
  return figures;
}

std::vector<double> RunCursesPeer(const std::filesystem::path& peer, int keys) {
  const headless::ScratchDirectory directory;
  PtyProgram run({peer.string()}, directory.path(), Environment());
  if (!run.ReadUntilSent("Real Name:", 0, Clock::now() + kLongest)) {
    throw std::runtime_error("the curses peer drew no field");
  }
  // It sends nothing but what shows the key.
  return KeysToScreen(run, keys,
                      [](const std::string&, std::size_t, std::size_t shown) { return shown; });
}

StartTimes TimeStarts(const std::filesystem::path& program, int runs) {
  const headless::ScratchDirectory directory;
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
  const headless::ScratchDirectory directory;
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
  for (const std::string& answer : ArtistAnswers()) {
    run.Type(answer + "\r");
    readFor(kBetweenFields);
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
  if (run.Wait(kLongest).status != 1 || !std::filesystem::exists(directory.path() / kReport)) {
    throw std::runtime_error("the application did not run to its end");
  }
  return peak;
}

}  // namespace bench
