/*
 * Draws a text-mode frame as pixels, scan line by scan line across all columns. Rasterise sizes a
 * whole picture and passes every row to RasteriseRows, which can also redraw some rows of an
 * existing one. For each cell LookOf settles the code and colours, and CursorCovers whether the
 * cursor replaces the glyph's dots.
 */
#include "platform/pc/rasteriser.h"

#include <cstddef>

#include "platform/pc/timing.h"

namespace pc {

namespace {

// Codes whose 9th dot repeats the 8th when line graphics are on, so that
// box-drawing runs join across cells.
bool ExtendsNinthDot(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

struct CellLook {
  std::uint8_t code;
  int foreground;
  int background;
};

CellLook LookOf(const Frame& frame, int column, int row, bool blinkOn) {
  const std::size_t at = static_cast<std::size_t>(row * kColumns + column) * 2;
  const std::uint8_t code = frame.text[at];
  const std::uint8_t attribute = frame.text[at + 1];
  // With blinking enabled, bit 7 is the blink flag and not part of the background: 0x9F is then
  // white on colour 1, blinking, and otherwise white on colour 9.
  CellLook look{code, attribute & 0x0F, attribute >> 4};
  if (frame.blinkEnabled) {
    look.background &= 0x07;
    // A blinking cell spends the off phase as plain background.
    if ((attribute & 0x80) != 0 && !blinkOn) look.foreground = look.background;
  }
  return look;
}

bool CursorCovers(const Frame& frame, int column, int row, int scanLine, bool blinkOn) {
  return frame.cursorVisible && blinkOn && column == frame.cursorColumn && row == frame.cursorRow &&
         scanLine >= frame.cursorStart && scanLine <= frame.cursorEnd;
}

}  // namespace

Picture Rasterise(const Frame& frame, CellWidth cellWidth) {
  const int dotsPerCell = static_cast<int>(cellWidth);
  Picture picture{kColumns * dotsPerCell, kRows * kGlyphHeight, {}};
  // RasteriseRows writes through an iterator and never grows the vector, so the pixels must exist
  // first.
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  RasteriseRows(frame, 0, kRows - 1, picture, cellWidth);
  return picture;
}

// Both row numbers are inclusive. The picture must already have its full size for the same cell
// width, as the output position advances by the dots written; other rows stay untouched.
void RasteriseRows(const Frame& frame, int first, int last, Picture& picture, CellWidth cellWidth) {
  const std::array<Rgb, 16> colours = TextColours(frame);
  // Taken once for the call, so text and cursor share one blink phase.
  const bool blinkOn = timing::BlinkOn(frame.number);

  auto out =
      picture.pixels.begin() + static_cast<std::ptrdiff_t>(first) * kGlyphHeight * picture.width;
  for (int row = first; row <= last; ++row) {
    for (int scanLine = 0; scanLine < kGlyphHeight; ++scanLine) {
      for (int column = 0; column < kColumns; ++column) {
        const CellLook look = LookOf(frame, column, row, blinkOn);
        const std::uint8_t glyphRow =
            frame.font[static_cast<std::size_t>(look.code * kGlyphHeight + scanLine)];
        const std::uint8_t dots =
            CursorCovers(frame, column, row, scanLine, blinkOn) ? std::uint8_t{0xFF} : glyphRow;
        const Rgb foreground = colours[static_cast<std::size_t>(look.foreground)];
        const Rgb background = colours[static_cast<std::size_t>(look.background)];
        for (int dot = 0; dot < 8; ++dot) {
          *out++ = ((dots << dot) & 0x80) != 0 ? foreground : background;
        }
        if (cellWidth == CellWidth::Nine) {
          const bool lit = frame.lineGraphics && ExtendsNinthDot(look.code) && (glyphRow & 1) != 0;
          *out++ = lit ? foreground : background;
        }
      }
    }
  }
}

}  // namespace pc
