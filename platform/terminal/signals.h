#pragma once

namespace terminal {

// What the signal handlers noted for the face since it last looked.
struct SignalNotes {
  bool resized = false;    // SIGWINCH
  bool continued = false;  // SIGCONT: the terminal is to be taken again and redrawn
};

// Installs the handlers. Every way out by a signal (SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, and the crashes SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// which an uncaught exception raises) gives the terminal back and then ends
// the process by the same signal as it would have. SIGTSTP gives the
// terminal back and stops; SIGCONT and SIGWINCH are noted for the face.
void InstallSignalHandlers();

// Each note ends the waits that watch for notes (host::NotesWatch). The
// notes since the last call, which are then cleared.
SignalNotes TakeSignalNotes();

// Holds SIGTSTP back while it lives, so that the terminal is never given
// back in the middle of a frame.
class StopHeldBack {
 public:
  StopHeldBack();
  ~StopHeldBack();
  StopHeldBack(const StopHeldBack&) = delete;
  StopHeldBack& operator=(const StopHeldBack&) = delete;
};

}  // namespace terminal
