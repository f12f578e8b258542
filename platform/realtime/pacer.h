#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/timing.h"

// Machine time kept in step with real time, for the faces that show the
// machine to a person.
namespace realtime {

// The host's steady clock, in nanoseconds: the real time a Pacer follows.
pc::timing::Nanoseconds SteadyNow();

// Keeps the machine clock in step with real time. The machine may run ahead
// (the face then waits for real time to catch up), but after a stall of the
// host it is not made to race to catch up: the real clock's origin moves
// instead, so a fade never rushes.
class Pacer {
 public:
  // Whether a lag past the most forgiven is let off (the machine was busy
  // and fell behind) or kept (the machine was idle and simply follows real
  // time, however long it waited).
  enum class Lag : std::uint8_t { Forgiven, Kept };

  // Behind real time by more than `mostLag`, the machine is let off the
  // difference.
  explicit Pacer(pc::timing::Nanoseconds mostLag) : mostLag_(mostLag) {}

  // The real moment `real` (on any steady clock) as a moment of the machine
  // clock, given where the machine clock stands. The first call ties the
  // two clocks together.
  pc::timing::Nanoseconds MachineTimeAt(pc::timing::Nanoseconds real,
                                        pc::timing::Nanoseconds machineNow, Lag lag);

 private:
  pc::timing::Nanoseconds mostLag_;
  // The real moment of machine time 0; signed, since a machine that starts
  // late has an origin before the real clock's.
  std::optional<long long> origin_;
};

}  // namespace realtime
