/*
 * Encodes a screen as the bytes that change a terminal from the previous screen to this one.
 * Encode finds the runs of cells to draw, MoveTo brings the cursor to each run and Draw writes its
 * cells. They share a record of the terminal's cursor and colours, so one encoder must serve one
 * terminal, with its output delivered whole and in order and nothing else written in between.
 */
#include "bench/run_encoder.h"

#include "platform/terminal/bbs_colours.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/palette_sequences.h"

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace bench {

namespace {

using terminal::TerminalCell;

// A parameter of 1 is the default and left out.
void AppendParameter(int n, std::string& out) {
  if (n != 1) out += std::to_string(n);
}

}  // namespace

void RunEncoder::Encode(const terminal::TerminalScreen& next, std::string& out) {
  const bool all = first_ || redraw_ == Redraw::EveryCell;
  if (mode_ == terminal::ColourMode::Palette) {
    for (std::size_t i = 0; i < next.palette.size(); ++i) {
      if (all || next.palette[i] != shown_.palette[i]) {
        terminal::AppendPaletteEntry(terminal::PaletteDialect::Xterm, static_cast<int>(i),
                                     next.palette[i], out);
      }
    }
  }
  // Hidden before any cell is drawn, so the cursor isn't seen jumping about.
  if (cursorShown_ && !next.cursorVisible) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  for (int row = 0; row < pc::kRows; ++row) {
    // The header doesn't advance the column: either the skip below or the inner loop does.
    for (int column = 0; column < pc::kColumns;) {
      const auto at = [&](int c) { return static_cast<std::size_t>(row * pc::kColumns + c); };
      if (!all && next.cells[at(column)] == shown_.cells[at(column)]) {
        ++column;
        continue;
      }
      MoveTo(column, row, out);
      for (; column < pc::kColumns && (all || next.cells[at(column)] != shown_.cells[at(column)]);
           ++column) {
        Draw(next.cells[at(column)], out);
      }
      // After a glyph in the last column terminals differ on where the cursor stands, so the next
      // move has to be absolute.
      column_ = column == pc::kColumns ? kUnknown : column;
    }
  }
  if (next.cursorVisible) {
    // Moved before it is shown, so it never appears at the end of the last run.
    MoveTo(next.cursorColumn, next.cursorRow, out);
    if (!cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
  }
  shown_ = next;
  first_ = false;
}

void RunEncoder::MoveTo(int column, int row, std::string& out) {
  if (column == column_ && row == row_) return;
  std::string move = "\x1b[";
  if (row > 0) move += std::to_string(row + 1);
  if (column > 0) move += ';' + std::to_string(column + 1);
  move += 'H';
  if (row == row_ && column_ != kUnknown && column > column_) {
    std::string forward = "\x1b[";
    AppendParameter(column - column_, forward);
    forward += 'C';
    // From column 12 to 14 on row 5, ESC [ 2 C takes 4 bytes and ESC [ 6 ; 15 H takes 7. A tie
    // keeps the absolute move.
    if (forward.size() < move.size()) move = forward;
  }
  out += move;
  column_ = column;
  row_ = row;
}

void RunEncoder::Draw(const TerminalCell& cell, std::string& out) {
  if (dialect_.boldAndBlink) {
    terminal::AppendBbsColours(cell, foreground_, background_, out);
    terminal::AppendGlyph(cell.code, dialect_.charset, out);
    return;
  }
  const bool foreground = cell.foreground != terminal::kAnyColour && cell.foreground != foreground_;
  const bool background = cell.background != background_;
  if (foreground || background) {
    out += "\x1b[";
    if (foreground) terminal::AppendColourParameters(mode_, false, cell.foreground, out);
    if (foreground && background) out += ';';
    if (background) terminal::AppendColourParameters(mode_, true, cell.background, out);
    out += 'm';
  }
  // A blank leaves the recorded foreground alone, so a glyph after it in the earlier colour needs
  // no new foreground.
  if (foreground) foreground_ = cell.foreground;
  background_ = cell.background;
  text::AppendUtf8(text::Cp437ToUnicode(cell.code), out);
}

}  // namespace bench
