#include "platform/door/caller_line.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/door/hang_up.h"

namespace door {

CallerLine::CallerLine(int in, int out, Protocol protocol) : in_(in), out_(out) {
  if (protocol != Protocol::Raw) {
    telnet_.emplace(protocol == Protocol::Telnet ? Telnet::Opening::Negotiate
                                                 : Telnet::Opening::AlreadyNegotiated,
                    wire_);
    Write(wire_);
    wire_.clear();
  }
}

void CallerLine::Read(std::string& data, std::size_t most) {
  if (gone_) return;
  std::array<std::uint8_t, 512> bytes{};
  const ssize_t n = read(in_, bytes.data(), std::min(most, bytes.size()));
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (n <= 0) {
    gone_ = true;  // end of input, or a connection reset
    return;
  }
  const std::span<const std::uint8_t> got(bytes.data(), static_cast<std::size_t>(n));
  if (!telnet_) {
    data.append(reinterpret_cast<const char*>(got.data()), got.size());
    return;
  }
  wire_.clear();
  telnet_->Receive(got, data, wire_);
  Write(wire_);
}

void CallerLine::Send(std::string_view bytes) {
  if (!telnet_) {
    Write(bytes);
    return;
  }
  wire_.clear();
  telnet_->Send(bytes, wire_);
  Write(wire_);
}

void CallerLine::Write(std::string_view bytes) {
  while (!gone_ && !bytes.empty()) {
    const ssize_t n = write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      // A hang-up signal ends a write the caller no longer takes.
      gone_ = HungUp();
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A board may hand its socket over non-blocking: wait for room, or
      // for a hang-up.
      std::array<pollfd, 2> fds{{{out_, POLLOUT, 0}, {HangUpDescriptor(), POLLIN, 0}}};
      poll(fds.data(), fds.size(), -1);
      gone_ = HungUp() || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    } else {
      gone_ = true;  // a broken pipe or a reset connection
    }
  }
}

}  // namespace door
