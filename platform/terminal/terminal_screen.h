#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/frame.h"
#include "platform/terminal/colour_mode.h"

namespace terminal {

// A blank shows no foreground, so any foreground will do for it.
inline constexpr std::uint32_t kAnyColour = 0xFFFFFFFF;

// One cell as the terminal shows it: a code page 437 glyph and the colours
// the terminal is told (TerminalColour). Blanks are code 20h.
struct TerminalCell {
  std::uint8_t code = 0x20;
  std::uint32_t foreground = kAnyColour;
  std::uint32_t background = 0;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The 80x25 screen as the terminal shows it, with the text cursor and, in
// palette mode, the colours of the terminal's palette entries 0-15.
struct TerminalScreen {
  std::array<TerminalCell, pc::kColumns * pc::kRows> cells{};
  std::array<pc::Rgb, 16> palette{};
  bool cursorVisible = false;
  int cursorColumn = 0;  // 0-based
  int cursorRow = 0;
  friend bool operator==(const TerminalScreen&, const TerminalScreen&) = default;
};

// The frame as the terminal can show it: each attribute through the
// adapter's sixteen colours, blinking cells in the phase of the frame, and
// every cell whose glyph cannot be seen (a blank, or a glyph in its own
// background colour) made a blank. In palette mode a glyph whose colours
// merely look alike stays: the next palette change may part them.
TerminalScreen RenderFrame(const pc::Frame& frame, ColourMode mode);

}  // namespace terminal
