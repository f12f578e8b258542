#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/door/caller_line.h"
#include "platform/pc/frame.h"
#include "platform/pc/run.h"
#include "platform/realtime/pump.h"
#include "platform/terminal/byte_stream.h"

namespace door {

// The machine shown to a caller of a bulletin board or of the telnet
// service: code page 437 and ANSI in the sixteen colours, 80x25, at most
// one update per emulated frame with only the cells that changed, and the
// keys of BBS clients typed as the PC keys they stand for: the byte stream,
// with the caller's line and time limit around it. The door ends (by
// pc::ProcessEnded) when the line is lost or the caller's time is up.
class DoorFace final : public realtime::Pump {
 public:
  // `timeAllowed`: how long the caller may stay, from now; none for no limit.
  DoorFace(CallerLine& line, std::optional<Nanoseconds> timeAllowed);

  // Hands the caller back to the board after the program's `end`: what it
  // left on the screen and the client's colours, autowrap and cursor as it
  // had them, or after the time ran out a line saying so. Nothing is sent
  // to a caller who is gone.
  void Leave(const pc::RunEnd& end);

 private:
  // A network may hold a frame back longer than a terminal would.
  static constexpr Nanoseconds kMostLag = 250'000'000;

  void Present(const pc::Frame& frame) override;
  void Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
            realtime::Arrivals& came) override;
  // Ends the door when the line is gone or the time is up.
  void EndIfOver() const;

  CallerLine& line_;
  std::optional<Nanoseconds> deadline_;  // steady clock
  terminal::ByteStream stream_;
  std::vector<terminal::Input> answers_;  // a client's answers, which the door never asks for
  std::string frameBytes_;
};

}  // namespace door
