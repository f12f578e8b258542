#pragma once

#include <array>
#include <cstdint>

// The system's own 8x16 font: 256 glyphs in code order, 16 rows each, one
// byte a row, bit 7 the leftmost dot. Compiled from resources/screen_font.txt.
extern const std::array<std::uint8_t, 4096> ScreenFont;
