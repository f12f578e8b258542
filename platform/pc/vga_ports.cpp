// Port I/O: the DAC write index and data ports and input status 1.
#include <algorithm>
#include <cstdint>

#include "platform/pc/machine.h"

namespace pc {

namespace {

constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kInputStatus1 = 0x3DA;
// Every port access is one bus cycle.
constexpr timing::Nanoseconds kBusCycle = 1'000;

// A program that has read the same bits this many times over, finding them
// unchanged each time and asking nothing else, is waiting for them to change.
// Once would not do: code may read twice and go on whatever it finds.
constexpr unsigned kRepeatsOfAWait = 2;

constexpr std::uint8_t kRetraceBit = 0x08;
constexpr std::uint8_t kDisabledBit = 0x01;

// Bit 3 vertical retrace, bit 0 display disabled (outside the visible dots),
// at a dot of the frame.
std::uint8_t StatusAtDot(std::uint64_t dotInFrame) {
  const std::uint64_t line = dotInFrame / timing::kDotsPerLine;
  const bool retrace = line >= timing::kRetraceStartLine && line < timing::kRetraceEndLine;
  const bool disabled = line >= timing::kVisibleLines ||
                        dotInFrame % timing::kDotsPerLine >= timing::kVisibleDotsPerLine;
  return static_cast<std::uint8_t>((retrace ? kRetraceBit : 0) | (disabled ? kDisabledBit : 0));
}

// The first dot after `dot` at which the retrace bit changes.
std::uint64_t NextRetraceEdge(std::uint64_t dot) {
  const std::uint64_t frameStart = dot - dot % timing::kDotsPerFrame;
  const std::uint64_t inFrame = dot - frameStart;
  constexpr std::uint64_t kStart = timing::kRetraceStartLine * timing::kDotsPerLine;
  constexpr std::uint64_t kEnd = timing::kRetraceEndLine * timing::kDotsPerLine;
  if (inFrame < kStart) return frameStart + kStart;
  if (inFrame < kEnd) return frameStart + kEnd;
  return frameStart + timing::kDotsPerFrame + kStart;
}

// The first dot after `dot` at which the display-disabled bit changes.
std::uint64_t NextDisabledEdge(std::uint64_t dot) {
  const std::uint64_t inFrame = dot % timing::kDotsPerFrame;
  const std::uint64_t lineStart = dot - inFrame % timing::kDotsPerLine;
  if (inFrame >= timing::kVisibleLines * timing::kDotsPerLine) {
    return dot - inFrame + timing::kDotsPerFrame;
  }
  if (dot - lineStart < timing::kVisibleDotsPerLine) return lineStart + timing::kVisibleDotsPerLine;
  return lineStart + timing::kDotsPerLine;
}

// The first moment at which `dot` is being scanned.
timing::Nanoseconds MomentOfDot(std::uint64_t dot) {
  constexpr std::uint64_t kDotsPerMs = timing::kDotClockHz / 1000;
  return (dot * 1'000'000 + kDotsPerMs - 1) / kDotsPerMs;
}

}  // namespace

void Machine::OutPort(std::uint16_t port, std::uint8_t value) {
  if (port == kDacWriteIndex) {
    Record(TraceEvent::Kind::DacWrite, value);
    dacWriteIndex_ = value;
    dacComponent_ = 0;
  } else if (port == kDacData) {
    TraceDacData(std::span(&value, 1));
    WriteDacData(std::span(&value, 1));
  }
  EndPolls();
  Spend(kBusCycle);
}

std::uint8_t Machine::InPort(std::uint16_t port, std::uint8_t mask) {
  if (port != kInputStatus1) {
    EndPolls();
    Spend(kBusCycle);
    return static_cast<std::uint8_t>(0xFF & mask);
  }
  const std::uint8_t value = InputStatus() & mask;
  if (poll_ && poll_->mask == mask && poll_->value == value) {
    ++poll_->repeats;
  } else {
    poll_ = StatusRead{.mask = mask, .value = value, .repeats = 0};
  }
  if (poll_->repeats >= kRepeatsOfAWait) WaitBegins();
  if (skipStatusPolls_ && poll_->repeats >= kRepeatsOfAWait) {
    SkipUnchangedStatus(mask, value);
  } else {
    Spend(kBusCycle);
  }
  return value;
}

void Machine::SkipUnchangedStatus(std::uint8_t mask, std::uint8_t value) {
  const timing::Nanoseconds read = now_;
  // Reading on, the reads come at read + n bus cycles, n >= 1.
  const auto cycleAtOrAfter = [read](timing::Nanoseconds t) {
    const timing::Nanoseconds cycles = t <= read ? 1 : (t - read + kBusCycle - 1) / kBusCycle;
    return read + cycles * kBusCycle;
  };
  const timing::Nanoseconds turn = cycleAtOrAfter(nextSync_);
  const bool watchesRetrace = (mask & kRetraceBit) != 0;
  const bool watchesDisabled = (mask & kDisabledBit) != 0;
  timing::Nanoseconds next = turn;
  if (watchesRetrace || watchesDisabled) {
    // Between two edges of the bits every read gives `value`; a span shorter
    // than a bus cycle may fall between two reads, so each candidate is read.
    next = read;
    do {
      const std::uint64_t dot = timing::DotsAt(next);
      const std::uint64_t edge = std::min(watchesRetrace ? NextRetraceEdge(dot) : UINT64_MAX,
                                          watchesDisabled ? NextDisabledEdge(dot) : UINT64_MAX);
      next = cycleAtOrAfter(MomentOfDot(edge));
    } while (next < turn &&
             (StatusAtDot(timing::DotsAt(next) % timing::kDotsPerFrame) & mask) == value);
  }
  Spend(std::min(next, turn) - read);
}

void Machine::OutPortBytes(std::uint16_t port, std::span<const std::uint8_t> bytes) {
  if (port != kDacData) {
    for (const std::uint8_t value : bytes) OutPort(port, value);
    return;
  }
  EndPolls();
  TraceDacData(bytes);
  while (!bytes.empty()) {
    // The bytes up to the one whose bus cycle brings the face's turn.
    const timing::Nanoseconds untilTurn = nextSync_ > now_ ? nextSync_ - now_ : 0;
    const std::size_t count = std::min<std::size_t>(
        bytes.size(), std::max<timing::Nanoseconds>(1, (untilTurn + kBusCycle - 1) / kBusCycle));
    WriteDacData(bytes.first(count));
    bytes = bytes.subspan(count);
    Spend(count * kBusCycle);
  }
}

void Machine::TraceDacData(std::span<const std::uint8_t> values) {
  if (!tracing_) return;
  // Data after the index write belongs to its event; data that comes after
  // anything else starts an event of its own at the current index.
  if (trace_.empty() || trace_.back().kind != TraceEvent::Kind::DacWrite) {
    Record(TraceEvent::Kind::DacWrite, dacWriteIndex_);
  }
  trace_.back().bytes.insert(trace_.back().bytes.end(), values.begin(), values.end());
}

void Machine::WriteDacData(std::span<const std::uint8_t> values) {
  // Only a VGA has a DAC; the EGA's colours are fixed.
  if (adapter_ != Adapter::Vga) return;
  // The 256 entries are 768 bytes in a row, red, green and blue; the write
  // position runs through them and wraps. Plain pointers: the fuzz build
  // leaves this loop unchecked, and the checked accessors of span and array
  // would be called, not inlined, from it.
  static_assert(sizeof(DacEntry) == 3);
  constexpr std::size_t kDacBytes = 768;
  auto* const dac = reinterpret_cast<std::uint8_t*>(dac_.data());
  std::size_t at = dacWriteIndex_ * std::size_t{3} + dacComponent_;
  const std::uint8_t* byte = values.data();
  std::size_t left = values.size();
  std::uint8_t differs = 0;
  while (left > 0) {
    const std::size_t run = left < kDacBytes - at ? left : kDacBytes - at;
    for (std::size_t i = 0; i < run; ++i) {
      const std::uint8_t value = byte[i] & 0x3F;
      differs |= dac[at + i] ^ value;
      dac[at + i] = value;
    }
    byte += run;
    left -= run;
    at = (at + run) % kDacBytes;
  }
  dacWriteIndex_ = static_cast<std::uint8_t>(at / 3);
  dacComponent_ = static_cast<std::uint8_t>(at % 3);
  if (differs != 0) ++changes_;
}

std::uint8_t Machine::InputStatus() const {
  return StatusAtDot(timing::DotsAt(now_) % timing::kDotsPerFrame);
}

}  // namespace pc
