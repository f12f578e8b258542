/*
 * Turns a machine frame into the grid of cells a terminal should show. The sixteen text colours
 * are translated once into the values the mode uses, and each cell then looks up its two colours
 * in that table. Monochrome cells branch off to a rule of their own; in either path a cell with
 * nothing to see keeps its default blank glyph and foreground.
 */
#include "platform/terminal/terminal_screen.h"

#include "platform/drawing/cell_look.h"

namespace terminal {

namespace {

bool IsBlank(std::uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

// A monochrome monitor's cell: a lit background shows as reverse video,
// its glyph seen where it is darker; on a dark one a glyph is seen where
// it is lit, bold where bright.
void SetMonochromeCell(std::uint8_t code, std::uint32_t foreground, std::uint32_t background,
                       TerminalCell& cell) {
  // Equal lit levels count as reverse: 1 on 1 leaves a reverse blank, while 2 on 1 stays normal
  // and bold.
  const bool reverse = background > 0 && background >= foreground;
  cell.background = reverse ? 1 : 0;
  const bool seen = reverse ? foreground < background : foreground > 0;
  // The background is already stored, so a blank still shows as reverse video.
  if (IsBlank(code) || !seen) return;
  cell.code = code;
  cell.foreground = !reverse && foreground == 2 ? 1 : 0;
}

}  // namespace

TerminalScreen RenderFrame(const pc::Frame& frame, ColourMode mode) {
  const std::array<pc::Rgb, 16> rgb = pc::TextColours(frame);
  std::array<std::uint32_t, 16> colours{};
  for (int n = 0; n < 16; ++n) {
    colours[static_cast<std::size_t>(n)] =
        TerminalColour(mode, n, rgb[static_cast<std::size_t>(n)]);
  }

  TerminalScreen screen;
  if (mode == ColourMode::Palette) {
    for (int n = 0; n < 16; ++n) {
      // Indexed in the terminal's colour order, not the adapter's: blue is 1 here but entry 4
      // there.
      screen.palette[static_cast<std::size_t>(AnsiColour(n))] = rgb[static_cast<std::size_t>(n)];
    }
  }
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      const drawing::CellLook look = drawing::LookOfCell(frame, column, row);
      TerminalCell& cell = screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
      if (mode == ColourMode::Monochrome) {
        SetMonochromeCell(look.code, colours[look.foreground], colours[look.background], cell);
        continue;
      }
      cell.background = colours[look.background];
      const std::uint32_t foreground = colours[look.foreground];
      // Compares translated values, not attribute numbers, so white on blue turns blank once a
      // fade takes both to black.
      if (!IsBlank(look.code) && foreground != cell.background) {
        cell.code = look.code;
        cell.foreground = foreground;
      }
    }
  }
  screen.cursorVisible = frame.cursorVisible;
  screen.cursorColumn = frame.cursorColumn;
  screen.cursorRow = frame.cursorRow;
  return screen;
}

}  // namespace terminal
