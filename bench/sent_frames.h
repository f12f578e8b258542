#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "bench/pty_program.h"

namespace bench {

// One frame as the terminal face sent it: the bytes between the start and
// the end of a synchronized update, and when its first byte arrived.
struct SentFrame {
  Clock::time_point at;
  std::size_t offset = 0;  // of its first byte in the program's output
  std::string_view bytes;
};

inline constexpr std::string_view kFrameBegins = "\x1b[?2026h";
inline constexpr std::string_view kFrameEnds = "\x1b[?2026l";

// The whole frames sent from byte `from` of the program's output on. What
// came before the first synchronized update (the first frame, sent before
// the terminal said it knows them) counts as one frame.
std::vector<SentFrame> SentFrames(const PtyProgram& program, std::size_t from);

}  // namespace bench
