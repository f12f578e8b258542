#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <charconv>

#include "platform/terminal/bbs_colours.h"
#include "platform/terminal/glyphs.h"

namespace terminal {

namespace {

// Sending cells again only pays over short gaps: no cursor movement is
// longer than this many bytes.
constexpr int kLongestResend = 8;

void AppendNumber(int n, std::string& out) {
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// CSI n final, with n left out where it is 1, the default.
void AppendCsi(int n, char final, std::string& out) {
  out += "\x1b[";
  if (n != 1) AppendNumber(n, out);
  out += final;
}

void KeepShorter(std::string& best, const std::string& candidate) {
  if (candidate.size() < best.size()) best = candidate;
}

// From column `from` (negative: unknown) to column `to`, on the same row.
std::string ColumnMove(int from, int to, bool absolute) {
  std::string best;
  if (from == to) return best;
  std::string carriageReturn = "\r";
  if (to > 0) AppendCsi(to, 'C', carriageReturn);
  if (absolute) {
    AppendCsi(to + 1, 'G', best);
    KeepShorter(best, carriageReturn);
  } else {
    best = carriageReturn;
  }
  if (from >= 0) {
    std::string relative;
    if (to > from) {
      AppendCsi(to - from, 'C', relative);
    } else if (from - to <= 3) {
      relative.assign(static_cast<std::size_t>(from - to), '\b');
    } else {
      AppendCsi(from - to, 'D', relative);
    }
    KeepShorter(best, relative);
  }
  return best;
}

// From row `from` to row `to`, in the same column. Line feeds move straight
// down in raw mode, where the terminal adds no carriage return.
std::string RowMove(int from, int to, bool absolute) {
  std::string best;
  if (from == to) return best;
  const std::string lineFeeds(static_cast<std::size_t>(std::max(to - from, 0)), '\n');
  std::string relative;
  AppendCsi(to > from ? to - from : from - to, to > from ? 'B' : 'A', relative);
  if (absolute) AppendCsi(to + 1, 'd', best);
  // The first of the shortest, in this order.
  for (const std::string* candidate : {&lineFeeds, static_cast<const std::string*>(&relative)}) {
    if (!candidate->empty() && (best.empty() || candidate->size() < best.size())) best = *candidate;
  }
  return best;
}

}  // namespace

void ScreenWriter::Reset(int originColumn, int originRow) {
  originColumn_ = originColumn;
  originRow_ = originRow;
  repaint_ = true;
  cursorShown_ = false;
}

void ScreenWriter::Update(const TerminalScreen& next, std::string& out) {
  if (cursorShown_ && !next.cursorVisible) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  if (mode_ == ColourMode::Palette) UpdatePalette(next, out);
  if (repaint_) {
    // Erased in black, the terminal around the screen is the VGA's border.
    // A terminal whose palette is set repaints everything at each change,
    // clearing in its default background first: black too, so no flash.
    if (mode_ == ColourMode::Palette) AppendDefaultBackground(dialect_.palette, pc::Rgb{}, out);
    const std::uint32_t black = TerminalColour(mode_, 0, pc::Rgb{});
    out += "\x1b[0;";
    AppendColourParameters(mode_, true, black, out);
    out += "m\x1b[2J";
    pen_ = {kUnknownColour, black};
    position_ = {};
  }
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      const std::size_t i = static_cast<std::size_t>(row * pc::kColumns + column);
      if (repaint_ || next.cells[i] != shown_.cells[i]) WriteCell(next, column, row, out);
    }
  }
  if (next.cursorVisible) {
    MoveTo(originColumn_ + next.cursorColumn, originRow_ + next.cursorRow, out);
    if (!cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
  }
  shown_ = next;
  repaint_ = false;
}

// A palette entry sent changes every cell drawn in it, without sending them.
void ScreenWriter::UpdatePalette(const TerminalScreen& next, std::string& out) const {
  for (std::size_t i = 0; i < next.palette.size(); ++i) {
    if (repaint_ || next.palette[i] != shown_.palette[i]) {
      AppendPaletteEntry(dialect_.palette, static_cast<int>(i), next.palette[i], out);
    }
  }
}

void ScreenWriter::MoveTo(int column, int row, std::string& out) {
  if (position_.column == column && position_.row == row) return;
  std::string best = "\x1b[";
  if (row > 0 || column > 0) AppendNumber(row + 1, best);
  if (column > 0) {
    best += ';';
    AppendNumber(column + 1, best);
  }
  best += 'H';
  if (position_.row != kUnknown) {
    // The column first: from an unknown column only absolute moves are sure.
    // BBS clients know the cursor movements of ANSI.SYS only, not the
    // absolute column and row moves (CHA, VPA).
    const bool absolute = !dialect_.boldAndBlink;
    KeepShorter(best, ColumnMove(position_.column, column, absolute) +
                          RowMove(position_.row, row, absolute));
  }
  out += best;
  position_ = {column, row};
}

void ScreenWriter::AppendCell(const TerminalCell& cell, Pen& pen, std::string& out) const {
  if (dialect_.boldAndBlink && mode_ == ColourMode::Colours16) {
    AppendBbsColours(cell, pen.foreground, pen.background, out);
  } else {
    const bool foreground = cell.foreground != kAnyColour && cell.foreground != pen.foreground;
    const bool background = cell.background != pen.background;
    if (foreground || background) {
      out += "\x1b[";
      if (foreground) AppendColourParameters(mode_, false, cell.foreground, out);
      if (foreground && background) out += ';';
      if (background) AppendColourParameters(mode_, true, cell.background, out);
      out += 'm';
    }
    if (foreground) pen.foreground = cell.foreground;
    pen.background = cell.background;
  }
  AppendGlyph(cell.code, dialect_.charset, out);
}

void ScreenWriter::WriteCell(const TerminalScreen& next, int column, int row, std::string& out) {
  const TerminalCell& cell = next.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
  const int terminalColumn = originColumn_ + column;
  const int terminalRow = originRow_ + row;
  const int gap = terminalColumn - position_.column;
  if (!repaint_ && position_.row == terminalRow && position_.column != kUnknown && gap > 0 &&
      gap <= kLongestResend) {
    // The cells in between are unchanged: sending them again may cost less
    // than moving over them, colours included.
    Pen resendPen = pen_;
    std::string resend;
    for (int c = column - gap; c < column; ++c) {
      AppendCell(next.cells[static_cast<std::size_t>(row * pc::kColumns + c)], resendPen, resend);
    }
    AppendCell(cell, resendPen, resend);
    Pen movePen = pen_;
    std::string move;
    MoveTo(terminalColumn, terminalRow, move);
    AppendCell(cell, movePen, move);
    if (resend.size() <= move.size()) {
      out += resend;
      pen_ = resendPen;
    } else {
      out += move;
      pen_ = movePen;
    }
  } else {
    MoveTo(terminalColumn, terminalRow, out);
    AppendCell(cell, pen_, out);
  }
  // After the screen's last column terminals disagree on where the cursor is;
  // a BBS client that knows no way to turn autowrap off has gone on to the
  // next row.
  const bool last = column == pc::kColumns - 1;
  position_ = {last ? kUnknown : terminalColumn + 1,
               last && dialect_.boldAndBlink ? kUnknown : terminalRow};
}

}  // namespace terminal
