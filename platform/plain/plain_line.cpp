/*
 * Gathers input bytes into lines, writes text out, and turns noted signals into flags that last
 * until they are asked for. ReadLine polls the input together with the signal descriptor, so a
 * signal can end a wait that has no time limit.
 */
#include "platform/plain/plain_line.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/pc/noted_signals.h"

namespace plain {

PlainLine::PlainLine(int in, int out) : in_(in), out_(out), terminal_(isatty(in) == 1) {
  pc::NoteSignals({SIGINT, SIGHUP, SIGTERM});
}

void PlainLine::TakeSignals() {
  const bool hungUp = pc::SignalNoted(SIGHUP) || pc::SignalNoted(SIGTERM);
  if (!pc::SignalNoted(SIGINT) && !hungUp) return;
  // Drained before SIGINT is taken, so that one arriving in between is still taken below and does
  // not lose its wake-up.
  pc::DrainNotedSignalDescriptor();
  if (pc::TakeNotedSignal(SIGINT)) ctrlBreak_ = true;
  if (hungUp) gone_ = true;
}

bool PlainLine::TakeCtrlBreak() {
  TakeSignals();
  const bool taken = ctrlBreak_;
  ctrlBreak_ = false;
  return taken;
}

bool PlainLine::Gone() {
  TakeSignals();
  return gone_;
}

PlainLine::Came PlainLine::ReadLine(std::string& line) {
  for (;;) {
    // The order of these checks matters: Ctrl-Break goes ahead of lines already buffered, and
    // those go ahead of a hang-up. A last piece without a line end is given when the input ends,
    // but not after a hang-up.
    if (TakeCtrlBreak()) return Came::CtrlBreak;
    if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
      line.assign(buffer_, 0, end);
      buffer_.erase(0, end + 1);
      if (line.ends_with('\r')) line.pop_back();
      return Came::Line;
    }
    if (gone_) return Came::Ended;
    if (inputEnded_) {
      if (buffer_.empty()) return Came::Ended;
      line = std::exchange(buffer_, {});
      return Came::Line;
    }
    pollfd fds[] = {{in_, POLLIN, 0}, {pc::NotedSignalDescriptor(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) {
      inputEnded_ = true;
      continue;
    }
    // Also the way back after a signal: an interrupted poll leaves revents at 0, and the loop
    // checks the flags again.
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char bytes[4096];
    const ssize_t n = read(in_, bytes, sizeof bytes);
    if (n > 0) {
      buffer_.append(bytes, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      inputEnded_ = true;
    }
  }
}

// A short write goes on with the rest; once gone_ is set, text is dropped.
void PlainLine::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    const ssize_t n = write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR) {
      gone_ = true;
    }
  }
}

bool PlainLine::EchoesControl() const {
  termios modes{};
  return terminal_ && tcgetattr(in_, &modes) == 0 && (modes.c_lflag & ECHO) != 0 &&
         (modes.c_lflag & ECHOCTL) != 0;
}

}  // namespace plain
