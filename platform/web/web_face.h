#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/drawing/rasteriser.h"
#include "platform/pc/frame.h"
#include "platform/pc/keyboard.h"
#include "platform/realtime/pump.h"

namespace web {

// The machine shown in the page's canvas: each frame presented is drawn
// into a 720x400 picture of which the page puts the rows that changed on
// the canvas at its next animation frame. The program waits by giving the
// browser back control (Asyncify) until input, the page coming back into
// view, or the moment asked for.
class WebFace final : public realtime::Pump {
 public:
  WebFace();

  // Input the page has taken, handed to the machine at the face's next wait.
  void Queue(pc::Key key) { input_.push_back(key); }
  void QueueCtrlBreak() { ctrlBreakQueued_ = true; }

  // Keys typed and not yet read by the program.
  bool KeysPending() const;
  // The frame whose picture the canvas holds (once the page has drawn it).
  const std::optional<pc::Frame>& Presented() const { return shown_; }
  // Draws `frame` whole, whatever was shown before: the end of the run.
  void ShowLast(const pc::Frame& frame);

 protected:
  bool Showing() const override;
  void Present(const pc::Frame& frame) override;
  void Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
            realtime::Arrivals& came) override;

 private:
  // The browser is given control at least this often, also while the
  // machine is behind real time and never waits, so the page still draws
  // and takes input.
  static constexpr Nanoseconds kLongestBusy = 16'000'000;
  // Behind real time by more than this, the machine is let off the
  // difference. The browser's timers and animation frames come late by
  // tens of milliseconds on a busy page, as a window's do.
  static constexpr Nanoseconds kMostLag = 250'000'000;

  void Draw(const pc::Frame& frame, int first, int last);
  void HandOver(realtime::Arrivals& came);

  std::optional<pc::Frame> shown_;
  drawing::Picture picture_;
  std::vector<std::uint8_t> rgba_;  // the picture as the canvas takes it
  std::deque<pc::Key> input_;
  bool ctrlBreakQueued_ = false;
  Nanoseconds lastYield_ = 0;
};

}  // namespace web
