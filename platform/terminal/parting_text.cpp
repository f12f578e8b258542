/*
 * Turns the last frame into plain lines with colour sequences, to be printed on the normal screen.
 * The frame is rendered to terminal cells first; the cells from the cursor on then decide how many
 * rows stay, and each of those is written without its trailing blanks.
 */
#include "platform/terminal/parting_text.h"

#include "platform/drawing/cell_look.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/terminal_screen.h"

namespace terminal {

std::string PartingText(const pc::Frame& last, ColourMode mode, bool ctrlBreak, Charset charset) {
  if (ctrlBreak) return "^C\r\n";
  // Blinking text is written with the blink attribute, so in its on phase.
  pc::Frame steady = last;
  steady.number = 0;
  const TerminalScreen screen = RenderFrame(steady, mode);
  const std::uint32_t black = TerminalColour(mode, 0, pc::Rgb{});
  // Only a space on black counts as empty; a space on blue is visible and stays.
  const auto empty = [&](int i) {
    const TerminalCell& cell = screen.cells[static_cast<std::size_t>(i)];
    return cell.code == 0x20 && cell.background == black;
  };

  constexpr int kCells = pc::kColumns * pc::kRows;
  const int cursor = last.cursorRow * pc::kColumns + last.cursorColumn;
  bool cleared = true;
  for (int i = cursor; i < kCells && cleared; ++i) cleared = empty(i);
  // With the cursor in column 0 its own line holds nothing, so the text ends one row higher: row 2
  // gives 1, and row 0 gives -1, which writes nothing.
  int lastRow = last.cursorColumn == 0 ? last.cursorRow - 1 : last.cursorRow;
  if (!cleared) {
    // Here the cursor no longer matters: only the blank rows at the bottom go, those in between
    // stay as line breaks.
    lastRow = pc::kRows - 1;
    while (lastRow >= 0) {
      bool blankRow = true;
      for (int c = 0; c < pc::kColumns && blankRow; ++c)
        blankRow = empty(lastRow * pc::kColumns + c);
      if (!blankRow) break;
      --lastRow;
    }
  }

  std::string out;
  for (int row = 0; row <= lastRow; ++row) {
    int end = pc::kColumns;
    while (end > 0 && empty(row * pc::kColumns + end - 1)) --end;
    // Every row ends with a reset, so the next one must state its style again.
    bool styled = false;
    std::uint32_t foreground = kAnyColour, background = kAnyColour;
    bool blinking = false;
    for (int c = 0; c < end; ++c) {
      const int i = row * pc::kColumns + c;
      const TerminalCell& cell = screen.cells[static_cast<std::size_t>(i)];
      const bool blink = drawing::LookOfCell(last, c, row).blinks;
      // A cell of kAnyColour takes the foreground in force and needs no sequence for it.
      const bool newForeground = cell.foreground != kAnyColour && cell.foreground != foreground;
      if (!styled || newForeground || cell.background != background || blink != blinking) {
        // Each change states the whole style afresh; these are a few lines.
        out += blink ? "\x1b[0;5;" : "\x1b[0;";
        if (cell.foreground != kAnyColour) {
          AppendColourParameters(mode, false, cell.foreground, out);
          out += ';';
        }
        AppendColourParameters(mode, true, cell.background, out);
        out += 'm';
        styled = true;
        foreground = cell.foreground;
        background = cell.background;
        blinking = blink;
      }
      AppendGlyph(cell.code, charset, out);
    }
    // Reset before the line break, or a terminal that scrolls may fill the new line with the last
    // background.
    if (styled) out += "\x1b[0m";
    out += "\r\n";
  }
  return out;
}

}  // namespace terminal
