#pragma once

#include <cstdint>

// The VGA 80x25 text-mode clock: 28.322 MHz dots, 900 dots a line, 449 lines
// a frame, so one frame is 14.268 ms (70.087 Hz).
namespace pc::timing {

using Nanoseconds = std::uint64_t;
inline constexpr Nanoseconds kMillisecond = 1'000'000;

inline constexpr std::uint64_t kDotClockHz = 28'322'000;
inline constexpr std::uint64_t kDotsPerLine = 900;
inline constexpr std::uint64_t kVisibleDotsPerLine = 720;
inline constexpr std::uint64_t kLinesPerFrame = 449;
inline constexpr std::uint64_t kVisibleLines = 400;
// Vertical retrace: two lines near the end of the frame.
inline constexpr std::uint64_t kRetraceStartLine = 412;
inline constexpr std::uint64_t kRetraceEndLine = 414;
inline constexpr std::uint64_t kDotsPerFrame = kDotsPerLine * kLinesPerFrame;
// Blink and the text cursor flip phase every 16 frames.
inline constexpr std::uint64_t kFramesPerBlinkPhase = 16;

// Dots elapsed since power-on at a moment of the machine clock.
constexpr std::uint64_t DotsAt(Nanoseconds t) {
  return t * (kDotClockHz / 1000) / 1'000'000;
}

constexpr std::uint64_t FrameAt(Nanoseconds t) {
  return DotsAt(t) / kDotsPerFrame;
}

// The first moment of frame n.
constexpr Nanoseconds FrameStart(std::uint64_t n) {
  const std::uint64_t dots = n * kDotsPerFrame;
  return (dots * 1'000'000 + (kDotClockHz / 1000) - 1) / (kDotClockHz / 1000);
}

constexpr bool BlinkOn(std::uint64_t frame) {
  return (frame / kFramesPerBlinkPhase) % 2 == 0;
}

}  // namespace pc::timing
