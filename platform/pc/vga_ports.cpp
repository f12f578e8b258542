// Port I/O: the DAC write index and data ports and input status 1.
#include "platform/pc/machine.h"

namespace pc {

namespace {

constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kInputStatus1 = 0x3DA;
// Every port access is one bus cycle.
constexpr timing::Nanoseconds kBusCycle = 1'000;

}  // namespace

void Machine::OutPort(std::uint16_t port, std::uint8_t value) {
  if (port == kDacWriteIndex) {
    Record(TraceEvent::Kind::DacWrite, value);
    dacWriteIndex_ = value;
    dacComponent_ = 0;
  } else if (port == kDacData) {
    WriteDacData(value);
  }
  Spend(kBusCycle);
}

std::uint8_t Machine::InPort(std::uint16_t port) {
  const std::uint8_t value = port == kInputStatus1 ? InputStatus() : 0xFF;
  Spend(kBusCycle);
  return value;
}

void Machine::WriteDacData(std::uint8_t value) {
  if (tracing_) {
    // Data after the index write belongs to its event; data that comes after
    // anything else starts an event of its own at the current index.
    if (trace_.empty() || trace_.back().kind != TraceEvent::Kind::DacWrite) {
      Record(TraceEvent::Kind::DacWrite, dacWriteIndex_);
    }
    trace_.back().bytes.push_back(value);
  }
  // Only a VGA has a DAC; the EGA's colours are fixed.
  if (adapter_ != Adapter::Vga) return;
  DacEntry& entry = dac_[dacWriteIndex_];
  std::uint8_t& component = dacComponent_ == 0 ? entry.r : dacComponent_ == 1 ? entry.g : entry.b;
  if (component != (value & 0x3F)) ++changes_;
  component = value & 0x3F;
  if (++dacComponent_ == 3) {
    dacComponent_ = 0;
    ++dacWriteIndex_;  // wraps at 256
  }
}

// Bit 3 vertical retrace, bit 0 display disabled (outside the visible dots).
std::uint8_t Machine::InputStatus() const {
  const std::uint64_t dot = timing::DotsAt(now_) % timing::kDotsPerFrame;
  const std::uint64_t line = dot / timing::kDotsPerLine;
  const bool retrace = line >= timing::kRetraceStartLine && line < timing::kRetraceEndLine;
  const bool disabled =
      line >= timing::kVisibleLines || dot % timing::kDotsPerLine >= timing::kVisibleDotsPerLine;
  return static_cast<std::uint8_t>((retrace ? 0x08 : 0) | (disabled ? 0x01 : 0));
}

}  // namespace pc
