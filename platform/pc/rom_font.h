#pragma once

#include <array>
#include <cstdint>

namespace pc {

// The adapter's own 8x16 character generator, which a mode reset restores:
// 256 glyphs of 16 rows, bit 7 the leftmost dot.
const std::array<std::uint8_t, 4096>& RomFont();

}  // namespace pc
