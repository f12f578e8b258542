#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
};

// What ends a write the other end no longer takes: a descriptor readable
// once it has happened, and the question whether it has. None for a line
// whose writes only end with the line.
struct WriteInterrupt {
  int (*descriptor)() = nullptr;
  bool (*happened)() = nullptr;
};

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

 private:
  bool Interrupted() const { return interrupt_.happened != nullptr && interrupt_.happened(); }

  int in_, out_;
  WriteInterrupt interrupt_;
  bool gone_ = false;
};

}  // namespace terminal
