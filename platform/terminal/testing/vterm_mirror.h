#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/frame.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/terminal_screen.h"

struct VTerm;
struct VTermScreen;

namespace terminal {

// libvterm, a terminal emulator nobody here wrote, fed what the face sends:
// the cells it ends up holding are what a real terminal would show. Knows
// xterm's way of setting the palette (OSC 4), which libvterm leaves to its
// user.
class VtermMirror {
 public:
  // A terminal of that size as the face takes it: cursor hidden.
  VtermMirror(int columns, int rows);
  ~VtermMirror();
  VtermMirror(const VtermMirror&) = delete;
  VtermMirror& operator=(const VtermMirror&) = delete;

  void Feed(std::string_view bytes);
  // The terminal is made that size; the face hides the cursor at a resize.
  void Resize(int columns, int rows);

  // Where the terminal differs from `screen` shown in `mode` with its top
  // left cell at (originColumn, originRow) and the rest of the terminal
  // black: each cell's glyph and colours, the cursor, and in palette mode
  // the palette. At most `most` differences, each saying where and what;
  // empty when the terminal shows exactly the screen.
  // The glyphs of a row (0-based) in UTF-8, trailing blanks dropped.
  std::string RowText(int row) const;
  // The cells (column, row) drawn in the terminal's default colours rather
  // than colours of their own, at most `most` of them.
  std::vector<std::pair<int, int>> DefaultColoured(std::size_t most = 8) const;

  std::vector<std::string> Differences(const TerminalScreen& screen, ColourMode mode,
                                       int originColumn, int originRow, std::size_t most = 8) const;

 private:
  static int OnTerminalProperty(int property, void* value, void* user);
  static int OnOsc(const char* command, std::size_t length, void* user);

  VTerm* vterm_;
  VTermScreen* screen_;
  int columns_, rows_;
  bool cursorVisible_ = true;
  std::array<std::optional<pc::Rgb>, 16> palette_{};
};

}  // namespace terminal
