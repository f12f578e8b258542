#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/frame.h"

namespace drawing {

// What the adapter draws: a frame turned into pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<pc::Rgb> pixels;  // row-major
};

enum class CellWidth : std::uint8_t { Eight = 8, Nine = 9 };

// 720x400 with 9-dot cells or 640x400 with 8-dot cells, each cell as
// LookOfCell says, in the colours of TextColours(frame); the cursor follows
// the blink phase of frame.number.
Picture Rasterise(const pc::Frame& frame, CellWidth cellWidth = CellWidth::Nine);

// Draws text rows `first` to `last` (0-based) of `frame` over the same rows
// of `picture`, a picture of the size Rasterise makes for `cellWidth`; the
// other rows are left as they are.
void RasteriseRows(const pc::Frame& frame, int first, int last, Picture& picture,
                   CellWidth cellWidth = CellWidth::Nine);

}  // namespace drawing
