#include "platform/door/hang_up.h"

#include <csignal>

#include "platform/host/noted_signals.h"

namespace door {

void InstallHangUpHandlers() {
  host::NoteSignals({SIGHUP, SIGTERM});
}

int HangUpDescriptor() {
  return host::WakeDescriptor();
}

bool HungUp() {
  return host::SignalNoted(SIGHUP) || host::SignalNoted(SIGTERM);
}

}  // namespace door
