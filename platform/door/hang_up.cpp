/*
 * Turns SIGHUP and SIGTERM into noted signals, so either one wakes a wait and reads as a hang-up.
 */
#include "platform/door/hang_up.h"

#include <csignal>

#include "platform/pc/noted_signals.h"

namespace door {

void InstallHangUpHandlers() {
  pc::NoteSignals({SIGHUP, SIGTERM});
}

int HangUpDescriptor() {
  return pc::NotedSignalDescriptor();
}

bool HungUp() {
  return pc::SignalNoted(SIGHUP) || pc::SignalNoted(SIGTERM);
}

}  // namespace door
