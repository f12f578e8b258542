/*
 * Maps real time to machine time by subtracting one origin, set at the first call and moved when a
 * forgiven lag grows too large.
 */
#include "platform/realtime/pacer.h"

#include <chrono>

namespace realtime {

pc::timing::Nanoseconds SteadyNow() {
  return static_cast<pc::timing::Nanoseconds>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

pc::timing::Nanoseconds Pacer::MachineTimeAt(pc::timing::Nanoseconds real,
                                             pc::timing::Nanoseconds machineNow, Lag lag) {
  const auto realSigned = static_cast<long long>(real);
  const auto machineSigned = static_cast<long long>(machineNow);
  if (!origin_ || (lag == Lag::Forgiven &&
                   realSigned - *origin_ > machineSigned + static_cast<long long>(mostLag_))) {
    // Makes this call return machineNow exactly, and later calls count on from there.
    origin_ = realSigned - machineSigned;
  }
  return static_cast<pc::timing::Nanoseconds>(realSigned - *origin_);
}

}  // namespace realtime
