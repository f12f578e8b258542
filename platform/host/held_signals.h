#pragma once

#include <array>
#include <csignal>

namespace host {

// While it lives, the signals that end a process (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, and so the terminal closing) wait, and are taken as they would
// have been as soon as it goes; and a file-size limit makes a write fail
// as a full disk does instead of ending the process with SIGXFSZ. The
// signals are noted by a handler of its own rather than blocked, so that
// one sent to the process waits whichever of its threads takes it.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  static constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
  // What each of them did before, put back when this goes.
  std::array<struct sigaction, kEndingSignals.size()> before_{};
  struct sigaction fileSizeBefore_ {};
};

}  // namespace host
