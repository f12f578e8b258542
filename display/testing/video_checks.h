#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pc/frame.h"
#include "platform/pc/trace.h"

namespace video_checks {

// ScreenPalette as the DAC holds it once faded fully in.
std::array<pc::DacEntry, 256> ScreenPaletteDac();

// Each write comes a few microseconds after a vertical retrace has ended,
// and each in the frame after the one before.
testing::AssertionResult OneAFrameJustAfterRetrace(const std::vector<pc::TraceEvent>& writes);

// Every byte of a DAC write.
testing::AssertionResult AllBytesAre(const pc::TraceEvent& write, std::uint8_t value);

std::uint8_t CharacterAt(const pc::Frame& frame, int column, int row);
std::uint8_t AttributeAt(const pc::Frame& frame, int column, int row);
std::uint8_t AttributeAt(const std::array<std::uint8_t, pc::kTextBytes>& cells, int column,
                         int row);

}  // namespace video_checks
