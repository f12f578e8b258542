#pragma once

#include <filesystem>

#include "bench/fade_check.h"

namespace bench {

// One run of the program's window face (--window) on an Xvfb server of its
// own: the start-up fade, 10 s of the menu animating, and a screen change
// to the Artist form, the window looked at several times a frame.
struct WindowRun {
  FadeTiming startUpFade;
  double idleCpuShare = 0;  // CPU seconds per wall second while the menu animates
  FadeTiming screenChange;
};
WindowRun RunWindowFace(const std::filesystem::path& program);

// Peak resident memory of one whole application in the window face, as
// PeakMemory does it in the terminal.
long WindowPeakMemory(const std::filesystem::path& program);

}  // namespace bench
