#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/frame.h"

// A frame's text as an uncompressed XBin: 80x25 cells, the frame's 8x16
// font and its sixteen text colours as 6-bit components, in blink mode.
std::vector<std::uint8_t> XBinFile(const pc::Frame& frame);
