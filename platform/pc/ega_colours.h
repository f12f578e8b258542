#pragma once

#include <cstdint>

#include "platform/pc/frame.h"

namespace pc {

// One of the EGA's 64 colours, numbered as its attribute controller numbers
// them (bits 5-0: r g b R G B, lower case the one-third intensities), as
// 6-bit components. A VGA's DAC starts mode 3 with entries 0-63 set to these.
constexpr DacEntry EgaColour(std::uint8_t n) {
  const auto component = [n](int high, int low) {
    return static_cast<std::uint8_t>(42 * ((n >> high) & 1) + 21 * ((n >> low) & 1));
  };
  return DacEntry{component(2, 5), component(1, 4), component(0, 3)};
}

}  // namespace pc
