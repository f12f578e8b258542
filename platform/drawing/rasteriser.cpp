/*
 * Turns a text frame into pixels by giving each dot one of the two colours LookOfCell finds for
 * its cell. Rasterise makes room for the whole picture and has RasteriseRows fill it; a caller can
 * use the latter alone to redraw some rows.
 */
#include "platform/drawing/rasteriser.h"

#include <cstddef>

#include "platform/drawing/cell_look.h"

namespace drawing {

namespace {

// Both ends are included, so a start below the end line on the screen draws no cursor.
bool CursorCovers(const pc::Frame& frame, int column, int row, int scanLine) {
  return CursorLit(frame) && column == frame.cursorColumn && row == frame.cursorRow &&
         scanLine >= frame.cursorStart && scanLine <= frame.cursorEnd;
}

}  // namespace

Picture Rasterise(const pc::Frame& frame, CellWidth cellWidth) {
  const int dotsPerCell = static_cast<int>(cellWidth);
  Picture picture{pc::kColumns * dotsPerCell, pc::kRows * pc::kGlyphHeight, {}};
  // RasteriseRows writes through an iterator and adds no pixels, so the room must be there first.
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  RasteriseRows(frame, 0, pc::kRows - 1, picture, cellWidth);
  return picture;
}

void RasteriseRows(const pc::Frame& frame, int first, int last, Picture& picture,
                   CellWidth cellWidth) {
  const std::array<pc::Rgb, 16> colours = pc::TextColours(frame);

  // Row 3 of a 720-wide picture starts at pixel 3 * 16 * 720 = 34560. The width must match the
  // cell width, or the rows written would drift.
  auto out = picture.pixels.begin() +
             static_cast<std::ptrdiff_t>(first) * pc::kGlyphHeight * picture.width;
  for (int row = first; row <= last; ++row) {
    for (int scanLine = 0; scanLine < pc::kGlyphHeight; ++scanLine) {
      for (int column = 0; column < pc::kColumns; ++column) {
        const CellLook look = LookOfCell(frame, column, row);
        const std::uint8_t glyphRow =
            frame.font[static_cast<std::size_t>(look.code * pc::kGlyphHeight + scanLine)];
        const std::uint8_t dots =
            CursorCovers(frame, column, row, scanLine) ? std::uint8_t{0xFF} : glyphRow;
        const pc::Rgb foreground = colours[static_cast<std::size_t>(look.foreground)];
        const pc::Rgb background = colours[static_cast<std::size_t>(look.background)];
        for (int dot = 0; dot < 8; ++dot) {
          *out++ = ((dots << dot) & 0x80) != 0 ? foreground : background;
        }
        // This tests the glyph rather than `dots`, so the cursor does not widen into the 9th dot.
        if (cellWidth == CellWidth::Nine) {
          const bool lit = look.ninthDotRepeats && (glyphRow & 1) != 0;
          *out++ = lit ? foreground : background;
        }
      }
    }
  }
}

}  // namespace drawing
