#include "platform/terminal/terminal_screen.h"

#include "platform/drawing/cell_look.h"

namespace terminal {

namespace {

bool IsBlank(std::uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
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
      screen.palette[static_cast<std::size_t>(AnsiColour(n))] = rgb[static_cast<std::size_t>(n)];
    }
  }
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      const drawing::CellLook look = drawing::LookOfCell(frame, column, row);
      TerminalCell& cell = screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
      cell.background = colours[look.background];
      const std::uint32_t foreground = colours[look.foreground];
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
