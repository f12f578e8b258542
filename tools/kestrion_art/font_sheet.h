#pragma once

#include <array>
#include <cstdint>

#include "platform/drawing/rasteriser.h"
#include "platform/pc/frame.h"

// Each dot of a font sheet is this many pixels square, so that the glyphs
// can be read without zooming.
inline constexpr int kFontSheetScale = 2;

// A font's 256 glyphs as a 16x16 sheet, code 16 * row + column, white dots
// on black, each 8x16 glyph framed by a one-dot grey grid so that adjacent
// solid glyphs stay apart.
drawing::Picture FontSheet(const std::array<std::uint8_t, pc::kFontBytes>& font);
