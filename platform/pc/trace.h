#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/timing.h"

namespace pc {

// What the program asked of the machine, in order, with the machine time it
// was asked at. Kept only while tracing is on (the headless face's runs).
struct TraceEvent {
  enum class Kind : std::uint8_t {
    ModeReset,    // int 10h 00h; value = mode
    FontLoad,     // int 10h 1100h; bytes = the glyph rows loaded, value = first code
    CursorShape,  // int 10h 01h; value = CX
    DacWrite,     // consecutive writes to 3C9h after one 3C8h; value = start index, bytes = data
    TextWrite,    // a write to text memory; value = offset, length = byte count
    Pause,        // Delay; value = milliseconds
    KeyRead,      // int 16h 00h; value = AX returned
  };
  timing::Nanoseconds at = 0;
  Kind kind = Kind::ModeReset;
  std::uint32_t value = 0;
  std::uint32_t length = 0;
  std::vector<std::uint8_t> bytes{};
  friend bool operator==(const TraceEvent&, const TraceEvent&) = default;
};

using Trace = std::vector<TraceEvent>;

}  // namespace pc
