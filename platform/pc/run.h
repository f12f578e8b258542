#pragma once

#include <functional>
#include <optional>

#include "platform/pc/face.h"
#include "platform/pc/frame.h"
#include "platform/pc/machine.h"

namespace pc {

// How a run of a program ended.
struct RunEnd {
  // The exit status it ended the process with; none when the program
  // function returned instead (the real program never does).
  std::optional<int> status;
  bool brokenIn = false;  // Ctrl-Break was pressed
  Frame last{};           // what the adapter showed at the end
};

// Runs `program` on `machine`, shown by `face`, until it ends: the machine
// is installed for the services of dos.h meanwhile, and the one installed
// before put back after. Any other exception passes through (a headless
// run out of keys, a recorder that has seen enough).
RunEnd Run(Machine& machine, Face& face, const std::function<void()>& program);

// What DOS leaves on the screen once the program has ended: its last frame,
// or after a Ctrl-Break the "^C" DOS answers it with, on the screen of a
// mode reset with the cursor on the line below, since the picture it broke
// off is gone.
Frame ScreenLeft(const RunEnd& end);

}  // namespace pc
