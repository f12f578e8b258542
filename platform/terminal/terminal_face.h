#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pc/frame.h"
#include "platform/pc/run.h"
#include "platform/realtime/pump.h"
#include "platform/terminal/byte_stream.h"
#include "platform/terminal/colour_choice.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/line.h"
#include "platform/terminal/terminal_size.h"

namespace terminal {

// The machine shown in the terminal it was started in: at most one update
// of the terminal per emulated frame (only the cells that changed, in one
// write), and the terminal's keys typed as the PC keys they stand for. The
// pump keeps the time, the byte stream speaks to the terminal; the face adds
// the terminal's modes, its size and its palette.
class TerminalFace final : public realtime::Pump {
 public:
  // Takes the terminal on `in` and `out` and installs the signal handlers.
  TerminalFace(const ColourChoice& colours, Charset charset, int in, int out);
  ~TerminalFace() override;
  TerminalFace(const TerminalFace&) = delete;
  TerminalFace& operator=(const TerminalFace&) = delete;

  // Gives the terminal back and leaves on its normal screen what stays
  // readable of what the program's `end` left on the screen, and after it
  // `lastWords` on a line of its own when there are any.
  void Leave(const pc::RunEnd& end, const std::optional<std::string>& lastWords);

 private:
  // Behind real time by more than this (after a stop, or while the terminal
  // was too small), the machine is let off the difference rather than made to
  // race, so a fade never rushes.
  static constexpr Nanoseconds kMostLag = 30'000'000;

  bool Showing() const override { return fits_; }
  void Present(const pc::Frame& frame) override;
  void Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
            realtime::Arrivals& came) override;

  void HandleSignalNotes();
  // An answer to the palette query, or its fence.
  void TakePaletteAnswer(const Input& answer);
  void UsePalette();
  void PlaceScreen();
  // Writes `bytes` whole: a stop waits until they are out.
  void Send(const std::string& bytes);
  // The same for a frame, unless a stop has given the terminal back: the
  // frame was drawn for the taken terminal, which is redrawn whole once it
  // is taken again, and must not land on the normal screen meanwhile.
  void SendFrame(const std::string& bytes);

  int in_;
  int out_;      // a description of the terminal's own (OpenOwnOutput), or the one given
  bool ownOut_;  // opened here, and closed
  ColourChoice colours_;
  Charset charset_;
  DescriptorLine line_;
  ByteStream stream_;
  // The palette the terminal was found with, and whether its answers are
  // still awaited (they come before the fence's) and came first.
  FoundColours found_;
  bool awaitingFence_ = false;
  bool paletteAnswered_ = false;
  std::vector<Input> answers_;
  bool synchronized_ = false;  // the terminal knows synchronized output

  bool fits_ = false;
  bool screenLost_ = false;  // since the pump last heard
  std::string frameBytes_;
};

}  // namespace terminal
