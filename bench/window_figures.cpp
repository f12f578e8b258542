/*
 * Runs the program's window face on an X server of its own and measures its fades, idle CPU share
 * and peak memory. Keys go in through xdotool; fade levels come back from the window's pixels,
 * which Watch samples into a list of steps for TimeFade. The waits are made with ReadFor on the
 * program's pseudo-terminal, so its output is read meanwhile.
 */
#include "bench/window_figures.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/live_script.h"
#include "bench/pty_program.h"
#include "bench/window_picture.h"
#include "platform/headless/scratch_directory.h"
#include "platform/window/testing/x_server.h"

namespace bench {

using namespace live_script;

namespace {

constexpr char kTitle[] = "kESTRiON";
// A look at the window every millisecond or so, many a frame.
constexpr milliseconds kLookEvery{1};

// The window face on its own X server, started when the server is up.
struct WindowProgram {
  explicit WindowProgram(const std::filesystem::path& program)
      : server(window::Size{1280, 1024}),
        run({program.string(), "--window"}, directory.path(),
            {"DISPLAY=" + server.display(), "LANG=C.UTF-8", "PATH=/usr/bin:/bin"}),
        picture(server.display(), kTitle, kLongest) {}

  // Presses a key in the window as a person would: the window has the
  // keyboard, the key comes through the server.
  void Press(const std::vector<std::string>& xdotool) {
    server.Focus(picture.window());
    if (!window::testing::Xdotool(server, xdotool)) throw std::runtime_error("xdotool failed");
  }

  // Members start in this order: the server first, since the program is given its display, then
  // the directory the program gets, and the picture last, since it waits for the program's window.
  // They end in reverse, so the server outlives both its clients.
  window::testing::XServer server;
  headless::ScratchDirectory directory;
  PtyProgram run;
  WindowPicture picture;
};

// The fade level the window shows at each change of it, for `duration`.
void Watch(WindowProgram& window, Clock::duration duration, std::vector<FadeStep>& steps) {
  for (const Clock::time_point end = Clock::now() + duration; Clock::now() < end;) {
    // Taken before the look, so the time spent scanning the picture does not make the step late.
    const Clock::time_point at = Clock::now();
    const std::optional<int> level = LevelOfComponent(window.picture.Brightest());
    // Levels 3, 3, 4 add two steps. The list carries on from an earlier call, so a level still
    // showing is not added again.
    if (level && (steps.empty() || steps.back().level != *level)) steps.push_back({at, *level});
    window.run.ReadFor(kLookEvery);
  }
}

}  // namespace

WindowRun RunWindowFace(const std::filesystem::path& program) {
  WindowProgram window(program);
  WindowRun figures;
  std::vector<FadeStep> steps;
  // The time spent waiting for the window comes off, so the watch ends about kStartUp after the
  // program started.
  Watch(window, kStartUp - (Clock::now() - window.run.started()), steps);
  figures.startUpFade = TimeFade(FadeAfter(steps, window.run.started()), FadeInSteps(), 64);

  const double cpuBefore = window.run.CpuSeconds();
  const Clock::time_point idleFrom = Clock::now();
  window.run.ReadFor(kIdle);
  // Divided by the time that really passed, not by kIdle: 0.5 CPU seconds over 10 give 0.05.
  figures.idleCpuShare = (window.run.CpuSeconds() - cpuBefore) /
                         std::chrono::duration<double>(Clock::now() - idleFrom).count();

  // Taken before the press, because the screen may begin to change before xdotool returns.
  const Clock::time_point chosen = Clock::now();
  window.Press({"key", "Return"});
  Watch(window, kScreenChange, steps);
  figures.screenChange = TimeFade(FadeAfter(steps, chosen), ScreenChangeSteps(), 128);
  return figures;
}

long WindowPeakMemory(const std::filesystem::path& program) {
  WindowProgram window(program);
  long peak = 0;
  const auto readFor = [&window, &peak](Clock::duration duration) {
    // Ends early once the program closes, so the last, longest wait costs no more than the exit
    // takes.
    for (const Clock::time_point end = Clock::now() + duration;
         Clock::now() < end && !window.run.closed();) {
      window.run.ReadFor(milliseconds(10));
      peak = std::max(peak, window.run.PeakResidentKib());
    }
  };
  readFor(kStartUp);
  window.Press({"key", "Return"});
  readFor(kScreenChange);
  for (const std::string& answer : ArtistAnswers()) {
    window.Press({"type", "--delay", "25", answer});
    window.Press({"key", "Return"});
    readFor(kBetweenFields);
  }
  readFor(kScreenChange);
  window.Press({"key", "space"});
  readFor(kScreenChange);
  window.Press({"key", "Up"});
  readFor(milliseconds(200));
  window.Press({"key", "Return"});
  readFor(kLongest);
  // A peak counts only for a whole run: the program must end with status 1 and leave its report in
  // the directory.
  if (window.run.Wait(kLongest).status != 1 ||
      !std::filesystem::exists(window.directory.path() / kReport)) {
    throw std::runtime_error("the application did not run to its end in the window");
  }
  return peak;
}

}  // namespace bench
