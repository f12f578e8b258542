#include "platform/terminal/line.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/host/wait.h"
#include "platform/realtime/pacer.h"

namespace terminal {

namespace {

// A terminal that polls writable has at least this much room (the
// kernel's wake-up mark for writers), so a piece this long never waits long.
constexpr std::size_t kTerminalPiece = 256;
// Kept for the next write rather than moved down at every one.
constexpr std::size_t kMostSentKept = 64 * 1024;

using host::Watch;

bool Writable(int fd) {
  return host::LookNow(fd, Watch::For::Writing).ready;
}

}  // namespace

DescriptorLine::DescriptorLine(int in, int out, WriteInterrupt interrupt)
    : in_(in), out_(out), kind_(Kind::Other), interrupt_(interrupt) {
  struct stat status {};
  if (fstat(out_, &status) == 0) {
    if (S_ISSOCK(status.st_mode)) kind_ = Kind::Socket;
    if (S_ISFIFO(status.st_mode)) kind_ = Kind::Pipe;
  }
}

void DescriptorLine::Read(std::string& data, std::size_t most) {
  if (gone_) return;
  std::array<char, 512> bytes{};
  const ssize_t n = read(in_, bytes.data(), std::min(most, bytes.size()));
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (n <= 0) {
    gone_ = true;  // end of input, or a connection reset
    return;
  }
  data.append(bytes.data(), static_cast<std::size_t>(n));
}

void DescriptorLine::Send(std::string_view bytes) {
  if (gone_ || bytes.empty()) return;
  if (pending() == 0) undrainedSince_ = realtime::SteadyNow();
  pending_.append(bytes);
  Flush();
}

void DescriptorLine::Flush() {
  while (pending() > 0 && WriteSome(false)) {
  }
}

bool DescriptorLine::Drain(std::optional<Nanoseconds> until) {
  while (pending() > 0 && !gone_) {
    if (!until) {
      WriteSome(true);
      continue;
    }
    Flush();
    if (pending() == 0 || gone_) break;
    if (realtime::SteadyNow() >= *until) return false;
    if (WaitForRoom(until) || Interrupted()) gone_ = true;
  }
  return pending() == 0;
}

bool DescriptorLine::WriteSome(bool wait) {
  const char* data = pending_.data() + sent_;
  const std::size_t left = pending();
  ssize_t n = 0;
  if (kind_ == Kind::Socket) {
    n = send(out_, data, left, MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT));
  } else if (wait) {
    n = write(out_, data, left);
  } else {
    // A pipe that polls writable has room for PIPE_BUF bytes.
    if (!Writable(out_)) return false;
    n = write(out_, data, std::min(left, kind_ == Kind::Pipe ? PIPE_BUF : kTerminalPiece));
  }
  if (n > 0) {
    Sent(static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) {
    // A hang-up signal ends a write the other end no longer takes.
    gone_ = Interrupted();
    return !gone_;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    if (!wait) return false;
    // A descriptor handed over non-blocking: wait for room, or for what
    // ends the write.
    gone_ = WaitForRoom(std::nullopt) || Interrupted();
    return !gone_;
  }
  gone_ = true;  // a broken pipe, a reset connection, a terminal hung up
  return false;
}

bool DescriptorLine::WaitForRoom(std::optional<Nanoseconds> until) {
  const int wake = interrupt_.descriptor != nullptr ? interrupt_.descriptor() : -1;
  Watch watches[] = {{out_, Watch::For::Writing}, {wake, Watch::For::Reading}};
  host::Wait(watches, until);
  return watches[0].ended;
}

void DescriptorLine::Sent(std::size_t n) {
  sent_ += n;
  if (sent_ == pending_.size()) {
    pending_.clear();
    sent_ = 0;
    undrainedSince_.reset();
  } else if (sent_ > kMostSentKept) {
    pending_.erase(0, sent_);
    sent_ = 0;
  }
}

}  // namespace terminal
