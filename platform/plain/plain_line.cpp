#include "platform/plain/plain_line.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/host/noted_signals.h"
#include "platform/host/wait.h"

namespace plain {

PlainLine::PlainLine(int in, int out) : in_(in), out_(out), terminal_(isatty(in) == 1) {
  host::NoteSignals({SIGINT, SIGHUP, SIGTERM});
}

void PlainLine::TakeSignals() {
  const bool hungUp = host::SignalNoted(SIGHUP) || host::SignalNoted(SIGTERM);
  if (!host::SignalNoted(SIGINT) && !hungUp) return;
  host::DrainWakes();
  if (host::TakeNotedSignal(SIGINT)) ctrlBreak_ = true;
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
    host::Watch watches[] = {{in_, host::Watch::For::Reading}, host::NotesWatch()};
    if (!host::Wait(watches, std::nullopt)) continue;
    if (!watches[0].ready && !watches[0].ended) continue;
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
