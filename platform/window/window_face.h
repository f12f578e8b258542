#pragma once

#include <optional>

#include "platform/drawing/rasteriser.h"
#include "platform/pc/frame.h"
#include "platform/realtime/pump.h"
#include "platform/window/keyboard.h"
#include "platform/window/layout.h"
#include "platform/window/monitor.h"

namespace window {

struct Options {
  Scaling scaling = Scaling::Integer;
};

// The machine shown in a window that behaves as a VGA in 80x25 text mode:
// the pump's frames drawn row by row as they change, keys as a PC keyboard
// gives them.
class WindowFace final : public realtime::Pump {
 public:
  // Opens the window; throws MonitorUnavailable when none can be opened.
  explicit WindowFace(const Options& options = {});

 private:
  // Behind real time by more than this, the machine is let off the
  // difference: a stall, not frames that were slow to show, which keep it
  // behind by up to kLongestUnshown.
  static constexpr Nanoseconds kMostLag = 250'000'000;

  void Present(const pc::Frame& frame) override;
  void Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
            realtime::Arrivals& came) override;
  void Handle(const SDL_Event& event, realtime::Arrivals& came);

  Monitor monitor_;
  std::optional<pc::Frame> shownState_;  // the state last drawn
  drawing::Picture picture_;             // the picture of that state
};

}  // namespace window
