#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace host {

// A time on the steady clock (CLOCK_MONOTONIC), in nanoseconds.
using SteadyTime = std::uint64_t;

// One descriptor a wait watches, and what the wait found of it.
struct Watch {
  enum class For : std::uint8_t { Reading, Writing };

  int descriptor = -1;  // negative: not watched
  For what = For::Reading;
  // After the wait: bytes to read, or room to write.
  bool ready = false;
  // After the wait: the other end is gone or the descriptor failed, so a
  // look would not wait either.
  bool ended = false;
};

// Watches the notes of the signals noted (platform/host/noted_signals.h).
Watch NotesWatch();

// The one wait of the faces on descriptors: until one of `watches` is
// ready or ended, a signal comes, or `until` (none: as long as it takes;
// passed already: only a look), and marks what it found. Whether anything
// was found. Safe in a signal handler.
bool Wait(std::span<Watch> watches, std::optional<SteadyTime> until);

// `descriptor` as it is now, without waiting.
Watch LookNow(int descriptor, Watch::For what);

}  // namespace host
