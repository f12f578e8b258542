#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/door/caller_line.h"
#include "platform/pc/frame.h"
#include "platform/pc/run.h"
#include "platform/realtime/pump.h"
#include "platform/terminal/byte_stream.h"
#include "platform/terminal/charset.h"

namespace door {

// How long a caller may hold the node.
struct CallerLimits {
  std::optional<pc::timing::Nanoseconds> time;  // the time left on the board
  std::optional<pc::timing::Nanoseconds> idle;  // with no key typed
};

// The machine shown to a caller of a bulletin board or of the telnet
// service: code page 437 or UTF-8 and ANSI in the sixteen colours, 80x25,
// at most one update per emulated frame with only the cells that changed,
// and the keys of BBS clients typed as the PC keys they stand for: the byte
// stream, with the caller's line and limits around it. Nothing waits on a
// caller who does not read: a frame that finds the last one still on its
// way is left for the next. The door ends (by pc::ProcessEnded) when the
// line is lost (or has taken nothing for two minutes), the caller's time is
// up, or the caller has typed nothing for too long, warned on the bottom
// row a minute before.
class DoorFace final : public realtime::Pump {
 public:
  using Arrived = std::function<void(terminal::Charset, const std::string& terminalType)>;

  // `charset`: as chosen; none for the one the telnet client's terminal
  // type calls for (waiting for the name at most a second), or code page
  // 437 on a line without the service's telnet. `arrived` is told the
  // charset once it is settled.
  DoorFace(CallerLine& line, const CallerLimits& limits, std::optional<terminal::Charset> charset,
           Arrived arrived);

  // Hands the caller back to the board after the program's `end`: what it
  // left on the screen and the client's colours, autowrap and cursor as it
  // had them, or after the time ran out or the caller idled a line saying
  // so. Nothing is sent to a caller who is gone, and no more than a second
  // is spent on one who does not read.
  void Leave(const pc::RunEnd& end);

  // Idle this long before the limit, the caller is warned.
  static constexpr Nanoseconds kIdleWarning = 60'000'000'000;
  // A caller whose client has taken none of what waits for this long is gone.
  static constexpr Nanoseconds kLongestUndrained = 120'000'000'000;

 private:
  // A network may hold a frame back longer than a terminal would.
  static constexpr Nanoseconds kMostLag = 250'000'000;

  bool Showing() const override { return settled_; }
  void Present(const pc::Frame& frame) override;
  void Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
            realtime::Arrivals& came) override;
  // The charset from what the client has said, once it has said it or
  // will not.
  void SettleCharset(bool waited);
  void Settle(terminal::Charset charset, const std::string& terminalType);
  // Notes keys for the idle limit and shows or takes away the warning.
  void WatchIdle(realtime::Arrivals& came);
  // The moments the door looks at its limits next.
  std::optional<Nanoseconds> NextLimit() const;
  // Ends the door when the line is gone or a limit is reached.
  void EndIfOver() const;

  CallerLine& line_;
  std::optional<Nanoseconds> deadline_;  // steady clock
  std::optional<Nanoseconds> idle_;
  Nanoseconds lastKey_;  // steady clock
  Nanoseconds warning_;  // how long before the idle limit
  bool warned_ = false;
  bool settled_ = false;
  Nanoseconds settleBy_;  // steady clock
  Arrived arrived_;
  terminal::ByteStream stream_;
  std::vector<terminal::Input> answers_;  // a client's answers, which the door never asks for
  std::string frameBytes_;
  bool frameOwed_ = false;  // a frame was left while output waited
};

}  // namespace door
