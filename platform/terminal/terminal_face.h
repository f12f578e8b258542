#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/face.h"
#include "platform/pc/frame.h"
#include "platform/pc/timing.h"
#include "platform/realtime/pacer.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_size.h"

namespace terminal {

// The machine shown in the terminal it was started in: machine time in step
// with real time, at most one update of the terminal per emulated frame
// (only the cells that changed, in one write), and the terminal's keys
// typed into the BIOS keyboard buffer as the PC keys they stand for.
class TerminalFace final : public pc::Face {
 public:
  // Takes the terminal on `in` and `out` and installs the signal handlers.
  TerminalFace(ColourMode mode, int in, int out);
  ~TerminalFace() override;
  TerminalFace(const TerminalFace&) = delete;
  TerminalFace& operator=(const TerminalFace&) = delete;

  void Sync(pc::Machine& machine) override;
  void AwaitInput(pc::Machine& machine) override;

  // Gives the terminal back and leaves on its normal screen what stays
  // readable of the machine's last screen.
  void Leave(const pc::Frame& last);

 private:
  using Nanoseconds = pc::timing::Nanoseconds;

  using Lag = realtime::Pacer::Lag;

  // Behind real time by more than this (after a stop, or while the terminal
  // was too small), the machine is let off the difference rather than made to
  // race, so a fade never rushes.
  static constexpr Nanoseconds kMostLag = 30'000'000;

  // Real time since start, on the machine clock. A running machine that has
  // fallen behind by more than a little is let off the difference.
  Nanoseconds RealTime(const pc::Machine& machine, Lag lag);
  // Shows the frame that begins at or before `at` unless it is shown
  // already; whether it was shown now.
  bool ShowFrameAt(const pc::Machine& machine, Nanoseconds at);
  // Whether the terminal shows the machine as it is now.
  bool ShownIsCurrent(const pc::Machine& machine) const;
  void Wait(pc::Machine& machine, std::optional<Nanoseconds> longest);
  void TakeInput(pc::Machine& machine);
  void Take(const std::vector<Input>& inputs, pc::Machine& machine);
  void Deliver(pc::Machine& machine);
  void HandleSignalNotes();
  void PlaceScreen();
  void HoldWhileTooSmall(pc::Machine& machine);
  // Writes `bytes` whole: a stop waits until they are out.
  void Send(const std::string& bytes) const;
  // The same for a frame, unless a stop has given the terminal back: the
  // frame was drawn for the taken terminal, which is redrawn whole once it
  // is taken again, and must not land on the normal screen meanwhile.
  void SendFrame(const std::string& bytes) const;

  int in_, out_;
  ScreenWriter writer_;
  KeyDecoder decoder_;
  std::vector<Input> decoded_;
  std::deque<Input> typedAhead_;  // decoded while the BIOS buffer was full
  bool inputGone_ = false;
  Nanoseconds lastByte_ = 0;   // steady clock
  bool synchronized_ = false;  // the terminal knows synchronized output
  bool ctrlBreak_ = false;

  bool fits_ = false;
  std::optional<std::uint64_t> shownFrame_;
  bool blinking_ = false;  // the frame shown has blinking cells
  std::string frameBytes_;

  realtime::Pacer pacer_{kMostLag};
  Nanoseconds lastLook_ = 0;  // machine time of the last look at input
};

}  // namespace terminal
