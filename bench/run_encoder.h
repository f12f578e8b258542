#pragma once

#include <string>

#include "platform/terminal/colour_mode.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_screen.h"

namespace bench {

enum class Redraw {
  ChangedCells,  // the floor: only the cells that differ from the last screen
  EveryCell,     // a full redraw of every screen
};

// The reference encodings the screen writer is measured against. Each row's
// runs of cells to draw (with Redraw::ChangedCells, the maximal runs of
// cells that differ from the previous screen; every cell of the first
// screen) are written as one cursor movement to the run's first cell, then
// for each cell the SGR of the colours that differ from those in force (a
// blank needs no foreground) and its glyph as UTF-8. The movement is nothing
// where the cursor already stands there, else the shorter of CUF (ESC [ n C)
// from a known column to the left on the same row and CUP (ESC [ row ; column
// H); parameters of 1 are left out. After a run that ends in the last column
// the cursor's column counts as unknown. The text cursor is hidden with
// ESC [ ? 25 l, shown with ESC [ ? 25 h, and moved by the same rule. In
// palette mode each palette entry that differs (every one at first) is set
// by one OSC 4 before the cells. For a BBS client (the writer's dialect of
// code page 437 with bold and blink) each glyph is its one byte and the SGR
// are the writer's own for that dialect.
class RunEncoder {
 public:
  RunEncoder(terminal::ColourMode mode, Redraw redraw, terminal::WriterDialect dialect = {})
      : mode_(mode), redraw_(redraw), dialect_(dialect) {}

  // Appends the bytes that turn the terminal's screen into `next`.
  void Encode(const terminal::TerminalScreen& next, std::string& out);

 private:
  static constexpr int kUnknown = -1;
  static constexpr std::uint32_t kUnknownColour = 0xFFFFFFFE;

  void MoveTo(int column, int row, std::string& out);
  void Draw(const terminal::TerminalCell& cell, std::string& out);

  terminal::ColourMode mode_;
  Redraw redraw_;
  terminal::WriterDialect dialect_;
  bool first_ = true;
  terminal::TerminalScreen shown_;
  int column_ = kUnknown, row_ = kUnknown;
  std::uint32_t foreground_ = kUnknownColour, background_ = kUnknownColour;
  bool cursorShown_ = false;
};

}  // namespace bench
