#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/door/telnet.h"
#include "platform/terminal/line.h"

namespace door {

// The connection to one caller: a socket, or standard input and output,
// speaking telnet or not. A hang-up ends a write the caller no longer takes.
class CallerLine final : public terminal::Line {
 public:
  enum class Protocol : std::uint8_t {
    Raw,
    Telnet,           // the program's own telnet service: it negotiates
    TelnetFromBoard,  // a board's telnet socket, negotiated by the board
  };

  // `in` and `out` may be one socket. The telnet service's opening
  // negotiation is sent at once.
  CallerLine(int in, int out, Protocol protocol);

  int in() const override { return descriptors_.in(); }
  int out() const override { return descriptors_.out(); }
  bool gone() const override { return descriptors_.gone(); }
  // The telnet side, with what the caller's client told of itself; nothing
  // on a raw line.
  const Telnet* telnet() const { return telnet_ ? &*telnet_ : nullptr; }

  // Reads what has arrived, at most `most` bytes, and appends the caller's
  // own bytes to `data`.
  void Read(std::string& data, std::size_t most) override;

  // Sends `bytes` (with telnet, IAC doubled) after what waits, as far as
  // the caller takes them now.
  void Send(std::string_view bytes) override;
  void Flush() override { descriptors_.Flush(); }
  bool Drain(std::optional<Nanoseconds> until) override { return descriptors_.Drain(until); }
  std::size_t pending() const override { return descriptors_.pending(); }
  std::optional<Nanoseconds> undrainedSince() const override {
    return descriptors_.undrainedSince();
  }

 private:
  terminal::DescriptorLine descriptors_;
  std::optional<Telnet> telnet_;
  std::string wire_;  // bytes on their way, reused
  std::string received_;
};

}  // namespace door
