#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/pc/frame.h"

namespace web {

// A frame as bytes, so that the picture the page showed can be drawn again
// by the rasteriser outside the browser: the adapter, the frame number
// (8 bytes, little-endian), the text, the cursor (column, row, first and
// last line, shown), the attribute palette, the DAC and the font.
std::vector<std::uint8_t> RecordFrame(const pc::Frame& frame);

// The frame a record holds; nothing when the bytes are not a whole record.
std::optional<pc::Frame> ReadFrameRecord(std::span<const std::uint8_t> bytes);

}  // namespace web
