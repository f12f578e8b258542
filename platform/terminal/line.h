#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/timing.h"

namespace terminal {

// The two ends of a byte stream to whoever looks at the screen: a terminal,
// or a caller's client over a socket. Once it has failed (end of input, a
// reset, a broken pipe, a hang-up) it is gone for good. Output never waits
// on the other end unless asked to: what it does not take yet is kept, in
// order, until it does.
class Line {
 public:
  using Nanoseconds = pc::timing::Nanoseconds;

  virtual ~Line() = default;

  // The descriptor that becomes readable when bytes have come, and the one
  // that becomes writable when the other end takes more.
  virtual int in() const = 0;
  virtual int out() const = 0;
  virtual bool gone() const = 0;
  // Reads what has arrived, at most `most` bytes, and appends the bytes
  // that are the other end's own to `data`.
  virtual void Read(std::string& data, std::size_t most) = 0;
  // Sends `bytes` after what waits, as far as the other end takes them now.
  virtual void Send(std::string_view bytes) = 0;
  // Sends more of what waits, as far as the other end takes it now.
  virtual void Flush() = 0;
  // Waits until everything is sent, the line is gone, or `until` (steady
  // clock) comes; none waits as long as it takes. Whether all was sent.
  virtual bool Drain(std::optional<Nanoseconds> until) = 0;
  // How many bytes wait, and since when (steady clock) there have been any.
  virtual std::size_t pending() const = 0;
  virtual std::optional<Nanoseconds> undrainedSince() const = 0;
};

// What ends a write the other end no longer takes: a descriptor readable
// once it has happened, and the question whether it has. None for a line
// whose writes only end with the line.
struct WriteInterrupt {
  int (*descriptor)() = nullptr;
  bool (*happened)() = nullptr;
};

// A line on two descriptors (which may be one socket), handed over as they
// are: their flags are never changed, since the terminal or the board
// shares them. A socket is written without waiting (MSG_DONTWAIT); a pipe
// no more than it has room for once it is writable; anything else (a
// terminal) in small pieces once writable.
class DescriptorLine final : public Line {
 public:
  DescriptorLine(int in, int out, WriteInterrupt interrupt = {});

  int in() const override { return in_; }
  int out() const override { return out_; }
  bool gone() const override { return gone_; }
  void Read(std::string& data, std::size_t most) override;
  void Send(std::string_view bytes) override;
  void Flush() override;
  bool Drain(std::optional<Nanoseconds> until) override;
  std::size_t pending() const override { return pending_.size() - sent_; }
  std::optional<Nanoseconds> undrainedSince() const override { return undrainedSince_; }

 private:
  enum class Kind : std::uint8_t { Socket, Pipe, Other };

  bool Interrupted() const { return interrupt_.happened != nullptr && interrupt_.happened(); }
  // Writes what waits; `wait` lets the write block (a terminal's, with no
  // time bound). False when nothing more goes now.
  bool WriteSome(bool wait);
  // Waits for room to write until `until`, or for what ends the write.
  // Whether the other end is gone.
  bool WaitForRoom(std::optional<Nanoseconds> until);
  void Sent(std::size_t n);

  int in_, out_;
  Kind kind_;
  WriteInterrupt interrupt_;
  bool gone_ = false;
  std::string pending_;
  std::size_t sent_ = 0;  // of pending_
  std::optional<Nanoseconds> undrainedSince_;
};

}  // namespace terminal
