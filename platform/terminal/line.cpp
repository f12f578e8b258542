#include "platform/terminal/line.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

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

void DescriptorLine::Send(std::string_view bytes) {
  while (!gone_ && !bytes.empty()) {
    const ssize_t n = write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      gone_ = Interrupted();
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Wait for room, or for what ends the write.
      const int wake = interrupt_.descriptor != nullptr ? interrupt_.descriptor() : -1;
      std::array<pollfd, 2> fds{{{out_, POLLOUT, 0}, {wake, POLLIN, 0}}};
      poll(fds.data(), fds.size(), -1);
      gone_ = Interrupted() || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    } else {
      gone_ = true;  // a broken pipe, a reset connection, a terminal hung up
    }
  }
}

}  // namespace terminal
