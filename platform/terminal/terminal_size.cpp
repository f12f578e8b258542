/*
 * Decides whether and where the screen fits in the terminal, and builds the notice shown when it
 * doesn't. The notice sets its colours, clears, then wraps its text greedily, dropping whatever
 * the rows can't hold.
 */
#include "platform/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <string_view>

#include "platform/pc/frame.h"

namespace terminal {

std::optional<TerminalSize> QuerySize(int fd) {
  winsize w{};
  // A call that succeeds but reports a zero dimension counts as no answer.
  if (ioctl(fd, TIOCGWINSZ, &w) != 0 || w.ws_col == 0 || w.ws_row == 0) return std::nullopt;
  return TerminalSize{w.ws_col, w.ws_row};
}

bool FitsScreen(TerminalSize size) {
  return size.columns >= pc::kColumns && size.rows >= pc::kRows;
}

// Expects a size that passes FitsScreen; 70 columns would give -5. An odd spare column falls on
// the right: 81 gives 0.
TerminalSize ScreenOrigin(TerminalSize size) {
  return {(size.columns - pc::kColumns) / 2, (size.rows - pc::kRows) / 2};
}

std::string SizeNotice(TerminalSize size, ColourMode mode, PaletteDialect dialect) {
  const std::string text = "Please enlarge this terminal to at least 80x25; it is " +
                           std::to_string(size.columns) + "x" + std::to_string(size.rows) + " now.";
  constexpr int kLightGrey = 7;
  constexpr pc::Rgb kGrey{170, 170, 170}, kBlack{};
  std::string out;
  if (mode == ColourMode::Palette) {
    AppendPaletteEntry(dialect, AnsiColour(kLightGrey), kGrey, out);
    AppendPaletteEntry(dialect, AnsiColour(0), kBlack, out);
    AppendDefaultBackground(dialect, kBlack, out);
  }
  // Colours precede the clear because many terminals erase with the current background.
  out += "\x1b[0;";
  AppendColourParameters(mode, false, TerminalColour(mode, kLightGrey, kGrey), out);
  out += ';';
  AppendColourParameters(mode, true, TerminalColour(mode, 0, kBlack), out);
  out += "m\x1b[2J\x1b[H";
  std::string_view rest = text;
  for (int row = 0; row < size.rows && !rest.empty(); ++row) {
    std::size_t length = rest.size();
    if (length > static_cast<std::size_t>(size.columns)) {
      // Break at the last blank that fits, or within a word too long for a line.
      length = static_cast<std::size_t>(size.columns);
      // The search includes the character just past the width, so at 20 columns "terminal to at
      // least" fills its line exactly.
      const std::size_t blank = rest.rfind(' ', length);
      if (blank != std::string_view::npos && blank > 0) length = blank;
    }
    // Breaks go between lines only; one after the last row would scroll the first away.
    if (row > 0) out += "\r\n";
    out += rest.substr(0, length);
    rest.remove_prefix(length);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  return out;
}

}  // namespace terminal
