#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/pc/face.h"
#include "platform/pc/machine.h"
#include "platform/pc/rasteriser.h"
#include "platform/realtime/pacer.h"
#include "platform/window/keyboard.h"
#include "platform/window/layout.h"
#include "platform/window/monitor.h"

namespace window {

struct Options {
  Scaling scaling = Scaling::Integer;
};

// The machine shown in a window that behaves as a VGA in 80x25 text mode:
// one picture per emulated frame, machine time in step with real time, keys
// as a PC keyboard gives them.
class WindowFace final : public pc::Face {
 public:
  // Opens the window; throws MonitorUnavailable when none can be opened.
  explicit WindowFace(const Options& options = {});

  void Sync(pc::Machine& machine) override;
  void AwaitInput(pc::Machine& machine) override;

 private:
  // Keys typed while the BIOS buffer is full wait here; past this many more,
  // keys are lost as on a PC whose buffer is full.
  static constexpr std::size_t kTypeAhead = 32;
  // A host too slow to show every frame shows fewer, at least this often,
  // and lets the machine keep to real time in between.
  static constexpr pc::timing::Nanoseconds kLongestUnshown = 100'000'000;
  // Behind real time by more than this, the machine is let off the
  // difference: a stall, not frames that were slow to show, which keep it
  // behind by up to kLongestUnshown.
  static constexpr pc::timing::Nanoseconds kMostLag = 250'000'000;

  pc::timing::Nanoseconds RealTime(const pc::Machine& machine);
  void ShowFrameAt(const pc::Machine& machine, pc::timing::Nanoseconds at,
                   pc::timing::Nanoseconds real);
  void WaitForEvents(pc::Machine& machine, pc::timing::Nanoseconds longest);
  void TakeEvents(pc::Machine& machine);
  void Handle(const SDL_Event& event, pc::Machine& machine);
  void Type(PcKey key, pc::Machine& machine);
  void BreakIn(pc::Machine& machine);
  void FeedTypedAhead(pc::Machine& machine);

  Monitor monitor_;
  std::optional<std::uint64_t> shownFrame_;
  std::optional<pc::Frame> shownState_;  // the state last drawn
  pc::Picture picture_;                  // the picture of that state
  realtime::Pacer pacer_{kMostLag};
  pc::timing::Nanoseconds shownAt_ = 0;     // real time, on the machine clock
  pc::timing::Nanoseconds lastEvents_ = 0;  // real time, on the machine clock
  std::deque<PcKey> typedAhead_;
};

}  // namespace window
