#pragma once

#include <array>
#include <cstdint>

// The system's palette as three planes: 256 red values, 256 green, 256 blue,
// each 0-63.
extern const std::array<std::uint8_t, 768> ScreenPalette;
