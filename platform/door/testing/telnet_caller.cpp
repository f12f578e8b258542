/*
 * Connects to a local telnet server and splits what it sends into commands and data. Read takes
 * one chunk from the socket and passes each byte to Take, a state machine that adds to data_ or to
 * command_; the chunk's data then goes to the screen and to allData_. WaitUntil repeats Read until
 * a condition holds. The free functions build the bytes a test sends back through SendRaw, which
 * adds no escaping of its own.
 */
#include "platform/door/testing/telnet_caller.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>

namespace door::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Take relies on the four negotiation verbs being consecutive, FBh to FEh, with kWill and kDont as
// the bounds.
constexpr std::uint8_t kIac = 0xFF, kSb = 0xFA, kSe = 0xF0, kWill = 0xFB, kDont = 0xFE;

// Held at 0 or above, since a negative timeout would make poll wait without end.
int Remaining(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return static_cast<int>(std::max<long long>(left.count(), 0));
}

}  // namespace

TelnetCaller::TelnetCaller(std::uint16_t port, std::chrono::milliseconds limit) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    // Each attempt takes a new socket, because one whose connect failed cannot be relied on for
    // another try.
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return;
    close(fd_);
    fd_ = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TelnetCaller::~TelnetCaller() {
  if (fd_ >= 0) close(fd_);
}

bool TelnetCaller::SendRaw(std::string_view bytes) {
  while (!bytes.empty() && fd_ >= 0) {
    const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return fd_ >= 0;
}

bool TelnetCaller::Read(std::chrono::milliseconds limit) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  // Nothing arriving in time still counts as true; false is kept for a connection that is gone.
  if (poll(&p, 1, static_cast<int>(limit.count())) <= 0) return true;
  std::array<std::uint8_t, 65536> buffer{};
  const ssize_t n = recv(fd_, buffer.data(), buffer.size(), 0);
  if (n < 0 && errno == EINTR) return true;
  // An error ends the connection just as an orderly close does. ended_ keeps connected() true
  // although fd_ is now -1.
  if (n <= 0) {
    close(fd_);
    fd_ = -1;
    ended_ = true;
    return false;
  }
  received_ += static_cast<std::size_t>(n);
  // Holds this read's data alone. state_ and command_ are not reset, so a command split between
  // two reads is completed by the second.
  data_.clear();
  for (ssize_t i = 0; i < n; ++i) Take(buffer[static_cast<std::size_t>(i)]);
  screen_.Feed(data_);
  allData_ += data_;
  return true;
}

bool TelnetCaller::WaitUntil(const std::function<bool(const TelnetCaller&)>& done,
                             std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done(*this)) {
    // The condition is asked once more after a failed Read, as it may be about ended(), which that
    // Read has just changed.
    if (Clock::now() >= end || !Read(std::chrono::milliseconds(Remaining(end)))) return done(*this);
  }
  return true;
}

// Matches a whole command from its IAC on, not a part of one.
bool TelnetCaller::Sent(const std::string& command) const {
  return std::find(commands_.begin(), commands_.end(), command) != commands_.end();
}

void TelnetCaller::Take(std::uint8_t byte) {
  switch (state_) {
    case State::Data:
      if (byte == kIac) {
        state_ = State::Iac;
        command_.assign(1, static_cast<char>(byte));
      } else {
        data_ += static_cast<char>(byte);
      }
      return;
    case State::Iac:
      if (byte == kIac) {  // a doubled IAC is data
        data_ += static_cast<char>(byte);
        state_ = State::Data;
        return;
      }
      command_ += static_cast<char>(byte);
      // FBh to FEh need an option byte and FAh opens a body up to IAC SE. Anything else is
      // complete already: FFh F1h is stored as two bytes.
      if (byte >= kWill && byte <= kDont) {
        state_ = State::Option;
      } else if (byte == kSb) {
        state_ = State::Sub;
      } else {
        commands_.push_back(command_);
        state_ = State::Data;
      }
      return;
    case State::Option:
      command_ += static_cast<char>(byte);
      commands_.push_back(command_);
      state_ = State::Data;
      return;
    case State::Sub:
      command_ += static_cast<char>(byte);
      if (byte == kIac) state_ = State::SubIac;
      return;
    case State::SubIac:
      command_ += static_cast<char>(byte);
      if (byte == kSe) {
        commands_.push_back(command_);
        state_ = State::Data;
      } else {
        // An IAC not followed by SE leaves the body open, and both bytes stay in command_. In FFh
        // FFh F0h the second FFh leads back here, so F0h is body and not the end.
        state_ = State::Sub;
      }
      return;
  }
}

std::string TelnetData(std::string_view keys) {
  std::string bytes;
  for (const char c : keys) {
    bytes += c;
    // Without the cast a signed char of FFh would compare as -1 and never equal 255.
    if (static_cast<std::uint8_t>(c) == kIac) bytes += c;
  }
  return bytes;
}

std::string TelnetBytes(std::initializer_list<int> codes) {
  std::string bytes;
  for (const int c : codes) bytes += static_cast<char>(c);
  return bytes;
}

namespace {
constexpr int kTelnetIac = 255, kTelnetWill = 251, kTelnetDo = 253, kTelnetSb = 250,
              kTelnetSe = 240;
constexpr int kBinary = 0, kEcho = 1, kSga = 3, kTtype = 24, kNaws = 31;
}  // namespace

std::string ClientAgrees() {
  // The size follows its WILL at once: 0, 80 is 80 columns and 0, 25 is 25 rows. Neither has a
  // byte of 255 that would need doubling.
  return TelnetBytes({kTelnetIac, kTelnetWill, kNaws,   kTelnetIac, kTelnetSb,  kNaws,
                      0,          80,          0,       25,         kTelnetIac, kTelnetSe,
                      kTelnetIac, kTelnetWill, kTtype,  kTelnetIac, kTelnetDo,  kBinary,
                      kTelnetIac, kTelnetWill, kBinary, kTelnetIac, kTelnetDo,  kEcho,
                      kTelnetIac, kTelnetDo,   kSga});
}

std::string TerminalTypeSend() {
  return TelnetBytes({kTelnetIac, kTelnetSb, kTtype, 1, kTelnetIac, kTelnetSe});
}

std::string TerminalTypeIs(std::string_view name) {
  // The name is put in undoubled, so it must not contain FFh.
  return TelnetBytes({kTelnetIac, kTelnetSb, kTtype, 0}) + std::string(name) +
         TelnetBytes({kTelnetIac, kTelnetSe});
}

}  // namespace door::testing
