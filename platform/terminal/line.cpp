#include "platform/terminal/line.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/realtime/pacer.h"

namespace terminal {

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

WriteEnd WriteOut(int out, std::string_view& bytes, WriteInterrupt interrupt,
                  std::optional<pc::timing::Nanoseconds> deadline) {
  const auto interrupted = [&] { return interrupt.happened != nullptr && interrupt.happened(); };
  while (!bytes.empty()) {
    const ssize_t n = write(out, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      if (interrupted()) return WriteEnd::Interrupted;
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      return WriteEnd::Failed;  // a broken pipe, a reset connection, a terminal hung up
    }
    // Wait for room, for what ends the write, or until the deadline.
    int timeout = -1;
    if (deadline) {
      const pc::timing::Nanoseconds now = realtime::SteadyNow();
      if (now >= *deadline) return WriteEnd::Late;
      const pc::timing::Nanoseconds left = *deadline - now;
      timeout = static_cast<int>(std::min<pc::timing::Nanoseconds>(
          (left + pc::timing::kMillisecond - 1) / pc::timing::kMillisecond, 1'000'000));
    }
    const int wake = interrupt.descriptor != nullptr ? interrupt.descriptor() : -1;
    std::array<pollfd, 2> fds{{{out, POLLOUT, 0}, {wake, POLLIN, 0}}};
    poll(fds.data(), fds.size(), timeout);
    if (interrupted()) return WriteEnd::Interrupted;
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return WriteEnd::Failed;
  }
  return WriteEnd::Done;
}

void DescriptorLine::Send(std::string_view bytes) {
  if (!gone_) gone_ = WriteOut(out_, bytes, interrupt_, std::nullopt) != WriteEnd::Done;
}

void DescriptorLine::SendBy(std::string_view bytes, pc::timing::Nanoseconds deadline) {
  if (gone_) return;
  const WriteEnd end = WriteOut(out_, bytes, interrupt_, deadline);
  // Late, the other end is still there; it only did not read in time.
  gone_ = end == WriteEnd::Failed || end == WriteEnd::Interrupted;
}

}  // namespace terminal
