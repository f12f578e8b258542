#include "platform/door/hang_up.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace door {

namespace {

int wakeRead = -1;
int wakeWrite = -1;
std::atomic<bool> hungUp{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void Note(int) {
  const int savedErrno = errno;
  hungUp = true;
  const char note = 1;
  // The pipe is non-blocking: when it is full the door is woken already.
  [[maybe_unused]] const ssize_t n = write(wakeWrite, &note, 1);
  errno = savedErrno;
}

}  // namespace

void InstallHangUpHandlers() {
  if (wakeRead < 0) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    wakeRead = fds[0];
    wakeWrite = fds[1];
  }
  struct sigaction action {};
  action.sa_handler = Note;
  // No SA_RESTART: a write blocked on a caller who reads no more ends.
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

int HangUpDescriptor() {
  return wakeRead;
}

bool HungUp() {
  return hungUp;
}

}  // namespace door
