#pragma once

#include <optional>

#include "platform/pc/timing.h"

namespace window {

// Keeps the machine clock in step with real time. The machine may run ahead
// (the face then waits for real time to catch up), but after a stall of the
// host (a window being dragged, a slow frame) it is not made to race to
// catch up: the real clock's origin moves instead, so a fade never rushes.
class Pacer {
 public:
  // Behind by more than this, the machine is let off the difference: a
  // stall, not frames that were slow to show.
  static constexpr pc::timing::Nanoseconds kMostLag = 250'000'000;

  // The real moment `real` (on any steady clock) as a moment of the machine
  // clock, given where the machine clock stands. The first call ties the
  // two clocks together.
  pc::timing::Nanoseconds MachineTimeAt(pc::timing::Nanoseconds real,
                                        pc::timing::Nanoseconds machineNow);

 private:
  // The real moment of machine time 0; signed, since a machine that starts
  // late has an origin before the real clock's.
  std::optional<long long> origin_;
};

}  // namespace window
