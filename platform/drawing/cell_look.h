#pragma once

#include <cstdint>

#include "platform/pc/frame.h"

namespace drawing {

// How one cell of a frame looks in mode 3, where attribute bit 7 blinks
// and line graphics are on: its glyph and its two colours (text colours
// 0-15, shown as TextColours gives them, through the attribute controller
// and the DAC), in the blink phase of the frame. On an MDA the colours are
// those of its shades: 0 black, 2 green and 10 bright green.
struct CellLook {
  std::uint8_t code = 0x20;
  std::uint8_t foreground = 7;  // a blinking cell's background in the off phase
  std::uint8_t background = 0;  // 0-7: bit 7 blinks rather than brightening
  bool blinks = false;          // attribute bit 7, whatever the phase
  // The 9th dot of a 9-dot cell repeats the 8th (codes C0h-DFh, so that
  // box-drawing runs join across cells); else it is background.
  bool ninthDotRepeats = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The cell at `column`, `row` (0-based) of `frame`.
CellLook LookOfCell(const pc::Frame& frame, int column, int row);

// Whether any cell of `frame` blinks.
bool AnyCellBlinks(const pc::Frame& frame);

// Whether any cell of text row `row` blinks.
bool RowBlinks(const pc::Frame& frame, int row);

// Whether the text cursor is drawn in the frame's blink phase.
bool CursorLit(const pc::Frame& frame);

}  // namespace drawing
