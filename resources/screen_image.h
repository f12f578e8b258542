#pragma once

#include <array>
#include <cstdint>

// 25 rows of 80 cells, row-major; each cell a code page 437 character byte
// then an attribute byte.
using ScreenImage = std::array<std::uint8_t, 4000>;
