#include "platform/terminal/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <optional>

#include "platform/host/wait.h"
#include "platform/realtime/pacer.h"

namespace terminal {

namespace {

// Cursor saved, alternate screen, cursor hidden, bracketed paste.
constexpr char kTake[] =
    "\x1b"
    "7\x1b[?1049h\x1b[?25l\x1b[?2004h";
// Synchronized output ended, attributes reset, bracketed paste off, cursor
// shown, normal screen back; then the cursor where it was found, at the
// start of its line, with nothing below it. A terminal without an alternate
// screen (GNU screen by default) has the program's picture on its one
// screen: the cursor saved apart from the alternate screen brings it back
// there too, and what the program drew below is cleared, so whatever
// follows starts at the first column of a fresh line.
constexpr char kGiveBack[] =
    "\x1b[?2026l\x1b[0m\x1b[?2004l\x1b[?25h\x1b[?1049l\x1b"
    "8\r\x1b[J";
// On the terminal's own screen (a local caller of a board): only the
// modes are taken; attributes, autowrap and the cursor are given back,
// and what was drawn stays.
constexpr char kGiveBackModes[] = "\x1b[0m\x1b[?7h\x1b[?25h";

// Shared with the signal handlers.
int inFd = -1;
int outFd = -1;
termios found{};
volatile std::sig_atomic_t taken = 0;
volatile std::sig_atomic_t modesOnly = 0;
volatile std::sig_atomic_t givenBack = 0;
// Not to be read by a handler while it is being written: the length is 0
// meanwhile.
char extra[1024];
volatile std::sig_atomic_t extraLength = 0;

// Writes what the terminal takes of `bytes` by `deadline` (none: waits for
// room as long as it takes); the rest stays unwritten, and a terminal that
// is gone takes nothing more. Only a non-blocking descriptor (OpenOwnOutput)
// keeps the deadline. Async-signal-safe: the steady clock is
// CLOCK_MONOTONIC.
void WriteAll(const char* bytes, std::size_t length,
              std::optional<pc::timing::Nanoseconds> deadline = std::nullopt) {
  while (length > 0) {
    const ssize_t n = write(outFd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return;
    if (deadline && realtime::SteadyNow() >= *deadline) return;
    host::Watch room{outFd, host::Watch::For::Writing};
    host::Wait({&room, 1}, deadline);
  }
}

termios Raw(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

bool Take() {
  const termios raw = Raw(found);
  if (tcsetattr(inFd, TCSANOW, &raw) != 0) return false;
  taken = 1;
  givenBack = 0;
  if (modesOnly == 0) WriteAll(kTake, sizeof kTake - 1);
  return true;
}

}  // namespace

int OpenOwnOutput(int fd) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  // Opening the terminal again gives a description of its own.
  const int own = isatty(fd) != 0 ? open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  return own >= 0 ? own : fd;
}

std::uint8_t SuspendKey(int in) {
  termios modes{};
  if (tcgetattr(in, &modes) != 0 || modes.c_cc[VSUSP] == _POSIX_VDISABLE) return 0;
  return modes.c_cc[VSUSP];
}

bool TakeTerminal(int in, int out, Screen screen) {
  if (inFd < 0) {
    modesOnly = screen == Screen::Own ? 1 : 0;
    if (tcgetattr(in, &found) != 0) return false;
    inFd = in;
  }
  outFd = out;
  return Take();
}

void TakeTerminalAgain() {
  if (inFd >= 0) Take();
}

void SetGiveBackExtra(std::string_view bytes) {
  extraLength = 0;
  const std::size_t length = std::min(bytes.size(), sizeof extra);
  std::copy_n(bytes.data(), length, extra);
  extraLength = static_cast<std::sig_atomic_t>(length);
}

void GiveBackTerminal() {
  GiveBackTerminalBy(realtime::SteadyNow() + kMostWayOut);
}

void GiveBackTerminalBy(pc::timing::Nanoseconds deadline) {
  if (taken == 0) return;
  taken = 0;
  givenBack = 1;
  const int savedErrno = errno;
  WriteAll(extra, static_cast<std::size_t>(extraLength), deadline);
  if (modesOnly != 0) {
    WriteAll(kGiveBackModes, sizeof kGiveBackModes - 1, deadline);
  } else {
    WriteAll(kGiveBack, sizeof kGiveBack - 1, deadline);
  }
  // Keys typed ahead and answers to queries are the program's, not the shell's.
  tcflush(inFd, TCIFLUSH);
  tcsetattr(inFd, TCSANOW, &found);
  errno = savedErrno;
}

bool TerminalGivenBack() {
  return givenBack != 0;
}

}  // namespace terminal
