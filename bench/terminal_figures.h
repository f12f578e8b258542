#pragma once

#include <filesystem>
#include <vector>

#include "bench/fade_check.h"

namespace bench {

// One run of the program's terminal face under a pseudo-terminal of 24-bit
// colour: the start-up fade, 10 s of the menu animating, a screen change to
// the Artist form, and keys typed into its first field.
struct TerminalRun {
  FadeTiming startUpFade;
  double idleCpuShare = 0;  // CPU seconds per wall second while the menu animates
  FadeTiming screenChange;
  std::vector<double> keyToScreenMs;  // each key to the first byte of the frame showing it
};
TerminalRun RunTerminalFace(const std::filesystem::path& program, int keys);

// A curses program (bench_key_echo) under the same pseudo-terminal, its
// field typed into as the form's is: each key from its write to the
// arrival of the update that shows it.
std::vector<double> RunCursesPeer(const std::filesystem::path& peer, int keys);

// Medians over `runs` starts: from the start of the program to the first
// frame, and the same program to its first output with --version, which
// starts no machine.
struct StartTimes {
  double firstFrameMs = 0;
  double versionMs = 0;
};
StartTimes TimeStarts(const std::filesystem::path& program, int runs);

// Peak resident memory of one whole application in the terminal face:
// start, the Artist form filled in, its report written, the finish screen,
// the menu again and Exit.
long PeakMemory(const std::filesystem::path& program);

}  // namespace bench
