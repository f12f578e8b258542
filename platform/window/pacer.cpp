/*
 * Turns real moments into machine moments by subtracting one stored origin.
 */
#include "platform/window/pacer.h"

namespace window {

pc::timing::Nanoseconds Pacer::MachineTimeAt(pc::timing::Nanoseconds real,
                                             pc::timing::Nanoseconds machineNow) {
  const auto realSigned = static_cast<long long>(real);
  const auto machineSigned = static_cast<long long>(machineNow);
  // Only lag beyond kMostLag moves the origin; a machine that is ahead keeps it.
  if (!origin_ || realSigned - *origin_ > machineSigned + static_cast<long long>(kMostLag)) {
    origin_ = realSigned - machineSigned;
  }
  return static_cast<pc::timing::Nanoseconds>(realSigned - *origin_);
}

}  // namespace window
