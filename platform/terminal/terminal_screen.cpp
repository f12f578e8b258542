#include "platform/terminal/terminal_screen.h"

#include "platform/pc/timing.h"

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
  const bool blinkOn = pc::timing::BlinkOn(frame.number);

  TerminalScreen screen;
  if (mode == ColourMode::Palette) {
    for (int n = 0; n < 16; ++n) {
      screen.palette[static_cast<std::size_t>(AnsiColour(n))] = rgb[static_cast<std::size_t>(n)];
    }
  }
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    const std::uint8_t code = frame.text[2 * i];
    const std::uint8_t attribute = frame.text[2 * i + 1];
    int background = attribute >> 4 & 7;
    const bool blink = (attribute & 0x80) != 0;
    if (!frame.blinkEnabled && blink) background += 8;
    TerminalCell& cell = screen.cells[i];
    cell.background = colours[static_cast<std::size_t>(background)];
    const std::uint32_t foreground = colours[attribute & 15];
    const bool hidden = frame.blinkEnabled && blink && !blinkOn;
    if (!IsBlank(code) && !hidden && foreground != cell.background) {
      cell.code = code;
      cell.foreground = foreground;
    }
  }
  screen.cursorVisible = frame.cursorVisible;
  screen.cursorColumn = frame.cursorColumn;
  screen.cursorRow = frame.cursorRow;
  return screen;
}

}  // namespace terminal
