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
// reset, a broken pipe, a hang-up) it is gone for good.
class Line {
 public:
  virtual ~Line() = default;

  // The descriptor that becomes readable when bytes have come.
  virtual int in() const = 0;
  virtual bool gone() const = 0;
  // Reads what has arrived, at most `most` bytes, and appends the bytes
  // that are the other end's own to `data`.
  virtual void Read(std::string& data, std::size_t most) = 0;
  // Sends `bytes` whole.
  virtual void Send(std::string_view bytes) = 0;
  // Sends what of `bytes` the other end takes by `deadline` (on the steady
  // clock), and leaves the rest unsent: for the way out, which must not
  // wait on an other end that has stopped reading.
  virtual void SendBy(std::string_view bytes, pc::timing::Nanoseconds deadline) = 0;
};

// What ends a write the other end no longer takes: a descriptor readable
// once it has happened, and the question whether it has. None for a line
// whose writes only end with the line.
struct WriteInterrupt {
  int (*descriptor)() = nullptr;
  bool (*happened)() = nullptr;
};

// How a write to a descriptor ended.
enum class WriteEnd : std::uint8_t { Done, Failed, Interrupted, Late };

// Writes `bytes` to `out` until they are out, `out` fails, `interrupt`
// has happened or the steady clock has passed `deadline` (none: no limit);
// what was not written is left in `bytes`. A non-blocking `out` is waited
// on for room, so only such a one keeps a deadline. Async-signal-safe (the
// steady clock is CLOCK_MONOTONIC): a signal's way out writes by it too.
WriteEnd WriteOut(int out, std::string_view& bytes, WriteInterrupt interrupt,
                  std::optional<pc::timing::Nanoseconds> deadline);

// A line on two descriptors (which may be one socket), read and written as
// they are. A descriptor handed over non-blocking is waited on for room.
class DescriptorLine final : public Line {
 public:
  DescriptorLine(int in, int out, WriteInterrupt interrupt = {})
      : in_(in), out_(out), interrupt_(interrupt) {}

  int in() const override { return in_; }
  bool gone() const override { return gone_; }
  void Read(std::string& data, std::size_t most) override;
  void Send(std::string_view bytes) override;
  void SendBy(std::string_view bytes, pc::timing::Nanoseconds deadline) override;

 private:
  int in_, out_;
  WriteInterrupt interrupt_;
  bool gone_ = false;
};

}  // namespace terminal
