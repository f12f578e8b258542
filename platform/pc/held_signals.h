#pragma once

#include <csignal>

namespace pc {

// While it lives, the signals that end a process (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, and so the terminal closing) wait, and are taken as soon as it
// goes; and a file-size limit makes a write fail as a full disk does
// instead of ending the process with SIGXFSZ.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t blocked_;  // those that were not held back already
  struct sigaction fileSizeAction_ {};
};

}  // namespace pc
