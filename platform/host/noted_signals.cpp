#include "platform/host/noted_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace host {

namespace {

// The one self-pipe of the process: every handler that notes something
// makes it readable.
int wakeRead = -1;
int wakeWrite = -1;
std::array<std::atomic<bool>, NSIG> noted{};
static_assert(std::atomic<bool>::is_always_lock_free);

void Note(int signal) {
  noted[static_cast<unsigned>(signal)] = true;
  WakeWaits();
}

}  // namespace

void PrepareWakes() {
  if (wakeRead >= 0) return;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = fds[0];
  wakeWrite = fds[1];
}

void WakeWaits() {
  const int savedErrno = errno;
  const char note = 1;
  // The pipe is non-blocking: when it is full the wait is woken already.
  [[maybe_unused]] const ssize_t n = write(wakeWrite, &note, 1);
  errno = savedErrno;
}

void NoteSignals(std::initializer_list<int> signals) {
  PrepareWakes();
  if (wakeRead < 0) return;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  for (const int signal : signals) sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

int WakeDescriptor() {
  return wakeRead;
}

void DrainWakes() {
  if (wakeRead < 0) return;
  char bytes[64];
  while (read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

bool SignalNoted(int signal) {
  return noted[static_cast<unsigned>(signal)];
}

bool TakeNotedSignal(int signal) {
  return noted[static_cast<unsigned>(signal)].exchange(false);
}

}  // namespace host
