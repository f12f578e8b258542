#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/charset.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/palette_sequences.h"
#include "platform/terminal/terminal_screen.h"

namespace terminal {

// How the terminal is spoken to besides its colour mode.
struct WriterDialect {
  Charset charset = Charset::Utf8;
  // In 16 colours, the bright half as the ANSI of BBS clients has it: a
  // bright foreground as bold, a bright background as blink (which a
  // client in iCE colour mode shows as the bright background), rather
  // than by the bright colours' own numbers.
  bool boldAndBlink = false;
  // In palette mode, how the terminal's palette is set.
  PaletteDialect palette = PaletteDialect::Xterm;
};

// Turns each new screen into the fewest bytes that make a terminal show it:
// only the cells that changed, reached by the shortest cursor movement (or
// by sending again the few unchanged cells in between), and colours set only
// when they differ from the ones in force. Knows nothing of file
// descriptors; the bytes go wherever the caller sends them.
class ScreenWriter {
 public:
  explicit ScreenWriter(ColourMode mode, WriterDialect dialect = {})
      : mode_(mode), dialect_(dialect) {}

  ColourMode mode() const { return mode_; }
  // What the terminal shows after the last Update.
  const TerminalScreen& shown() const { return shown_; }

  // The terminal has been taken afresh, resized or given back and taken
  // again: what it shows is unknown, its cursor is hidden, and the screen's
  // top left cell is to stand at (column, row) of the terminal, 0-based.
  // The next Update repaints everything, and the terminal around the
  // screen black, as the VGA's border is.
  void Reset(int originColumn, int originRow);

  // Appends to `out` the bytes that turn what the terminal shows into `next`.
  void Update(const TerminalScreen& next, std::string& out);

 private:
  static constexpr int kUnknown = -1;
  static constexpr std::uint32_t kUnknownColour = 0xFFFFFFFE;

  struct Pen {
    std::uint32_t foreground = kUnknownColour;
    std::uint32_t background = kUnknownColour;
  };

  // The terminal's cursor, in terminal coordinates; the column is unknown
  // after a write to the screen's last column, where terminals differ in
  // whether (and when) the cursor wraps.
  struct Position {
    int column = kUnknown;
    int row = kUnknown;
  };

  void UpdatePalette(const TerminalScreen& next, std::string& out) const;
  void MoveTo(int column, int row, std::string& out);
  void AppendCell(const TerminalCell& cell, Pen& pen, std::string& out) const;
  void WriteCell(const TerminalScreen& next, int column, int row, std::string& out);

  ColourMode mode_;
  WriterDialect dialect_;
  int originColumn_ = 0, originRow_ = 0;
  bool repaint_ = true;
  TerminalScreen shown_;
  Position position_;
  Pen pen_;
  bool cursorShown_ = false;
};

}  // namespace terminal
