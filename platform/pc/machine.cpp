#include "platform/pc/machine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/pc/ega_colours.h"
#include "platform/pc/face.h"
#include "platform/pc/rom_font.h"

namespace pc {

namespace {

using timing::kMillisecond;
// The face is handed control at most this often while time is only spent.
constexpr timing::Nanoseconds kSyncInterval = kMillisecond;
// What a BIOS keyboard call takes, which a polling loop spends each time.
constexpr timing::Nanoseconds kKeyboardCall = 5'000;

// Attribute controller palette registers as mode 3 sets them.
constexpr std::array<std::uint8_t, 16> kMode3Palette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

}  // namespace

Machine::Machine(Adapter adapter, std::filesystem::path directory, Disk::FolderMaker makeFolder)
    : adapter_(adapter), disk_(std::move(directory), std::move(makeFolder)) {
  ResetMode3();
}

void Machine::AdvanceTo(timing::Nanoseconds t) {
  now_ = std::max(now_, t);
}

void Machine::Spend(timing::Nanoseconds dt) {
  now_ += dt;
  if (now_ >= nextSync_) SyncFace();
}

void Machine::SyncFace() {
  nextSync_ = now_ + kSyncInterval;
  if (face_ != nullptr) face_->Sync(*this);
}

bool Machine::TypeKey(std::uint8_t character, std::uint8_t scanCode) {
  if (keys_.size() >= kKeyBufferSize) return false;
  keys_.push_back(static_cast<std::uint16_t>(scanCode << 8 | character));
  return true;
}

void Machine::ResetMode3() {
  for (std::size_t i = 0; i < text_.size(); i += 2) {
    text_[i] = 0x20;
    text_[i + 1] = 0x07;
  }
  cursorColumn_ = 0;
  cursorRow_ = 0;
  cursorShape_ = 0x0607;
  attributePalette_ = kMode3Palette;
  dac_ = {};
  for (std::uint8_t n = 0; n < 64; ++n) dac_[n] = EgaColour(n);
  dacWriteIndex_ = 0;
  dacComponent_ = 0;
  font_ = RomFont();
  ++changes_;
}

TraceEvent* Machine::Record(TraceEvent::Kind kind, std::uint32_t value, std::uint32_t length) {
  if (!tracing_) return nullptr;
  trace_.push_back(
      TraceEvent{.at = now_, .kind = kind, .value = value, .length = length, .bytes = {}});
  return &trace_.back();
}

Disk& Machine::DiskService() {
  EndPolls();
  return disk_;
}

void Machine::PokeText(std::size_t offset, std::span<const std::uint8_t> bytes) {
  EndPolls();
  // Writes past the 4000 bytes of the page land in memory nobody shows.
  const std::size_t start = std::min<std::size_t>(offset, text_.size());
  const std::size_t count = std::min(bytes.size(), text_.size() - start);
  const auto at = text_.begin() + static_cast<std::ptrdiff_t>(start);
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), at)) {
    ++changes_;
  }
  std::copy_n(bytes.begin(), count, at);
  Record(TraceEvent::Kind::TextWrite, static_cast<std::uint32_t>(offset),
         static_cast<std::uint32_t>(bytes.size()));
}

std::uint8_t Machine::PeekText(std::size_t offset) {
  EndPolls();
  return offset < text_.size() ? text_[offset] : 0;
}

bool Machine::KeyAvailable() {
  EndPolls();
  Spend(kKeyboardCall);
  if (keys_.empty()) {
    if (!lookingForKeys_) ++keyWaits_;
    lookingForKeys_ = true;
    WaitBegins();
    SyncFace();
  }
  return !keys_.empty();
}

std::uint16_t Machine::ReadKey() {
  EndPolls();
  Spend(kKeyboardCall);
  if (keys_.empty() && !ctrlBreak_) ++keyWaits_;
  while (keys_.empty() && !ctrlBreak_) {
    if (face_ == nullptr) throw std::logic_error("keyboard read with no face to type");
    WaitBegins();
    readingKey_ = true;
    face_->AwaitInput(*this);
    readingKey_ = false;
  }
  // Ctrl-Break ends the wait with no key; the caller takes the flag.
  if (keys_.empty()) return 0;
  const std::uint16_t key = keys_.front();
  keys_.pop_front();
  ++keysRead_;
  Record(TraceEvent::Kind::KeyRead, key);
  return key;
}

bool Machine::TakeCtrlBreak() {
  EndPolls();
  return std::exchange(ctrlBreak_, false);
}

void Machine::Delay(unsigned milliseconds) {
  EndPolls();
  Record(TraceEvent::Kind::Pause, milliseconds);
  if (milliseconds == 0) return;
  WaitBegins();
  now_ += milliseconds * kMillisecond;
  SyncFace();
}

Frame Machine::Snapshot() const {
  Frame frame;
  frame.adapter = adapter_;
  frame.number = timing::FrameAt(now_);
  frame.text = text_;
  frame.cursorColumn = cursorColumn_;
  frame.cursorRow = cursorRow_;
  // A shape within the 8 lines of a CGA cell is scaled to the 16-line cell
  // as the EGA/VGA BIOS emulates it: each CGA line becomes two, one line
  // short at top and bottom, so 0607h shows on lines 13-14. Other shapes
  // name the lines of the 16-line cell directly.
  int start = cursorShape_ >> 8 & 0x1F;
  int end = cursorShape_ & 0x1F;
  if (start < 8 && end < 8) {
    start = 2 * start + 1;
    end = 2 * end;
  }
  frame.cursorStart = std::min(start, kGlyphHeight - 1);
  frame.cursorEnd = std::min(end, kGlyphHeight - 1);
  frame.cursorVisible =
      (cursorShape_ & 0x2000) == 0 && cursorColumn_ < kColumns && cursorRow_ < kRows;
  frame.attributePalette = attributePalette_;
  frame.dac = dac_;
  frame.font = font_;
  return frame;
}

namespace {
Machine* installed = nullptr;
}  // namespace

Machine* InstallMachine(Machine* machine) {
  return std::exchange(installed, machine);
}

Machine& InstalledMachine() {
  if (installed == nullptr) throw std::logic_error("no machine installed");
  return *installed;
}

}  // namespace pc
