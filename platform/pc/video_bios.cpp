// int 10h, the video BIOS functions the machine answers.
#include <algorithm>

#include "platform/pc/machine.h"

namespace pc {

namespace {

bool HasEgaBios(Adapter adapter) {
  return adapter == Adapter::Vga || adapter == Adapter::Ega;
}

}  // namespace

void Machine::VideoBios(VideoRegisters& regs) {
  EndPolls();
  switch (regs.ah()) {
    case 0x00:
      // The machine has the one 80x25 text mode; every mode number sets it.
      Record(TraceEvent::Kind::ModeReset, regs.al());
      ResetMode3();
      break;
    case 0x01:
      Record(TraceEvent::Kind::CursorShape, regs.cx);
      if (cursorShape_ != regs.cx) ++changes_;
      cursorShape_ = regs.cx;
      break;
    case 0x02:
      // Only page 0 is shown; the cursors of other pages are not kept.
      if (regs.bh() == 0) {
        if (cursorRow_ != regs.dh() || cursorColumn_ != regs.dl()) ++changes_;
        cursorRow_ = regs.dh();
        cursorColumn_ = regs.dl();
      }
      break;
    case 0x03:
      regs.cx = cursorShape_;
      regs.dx = static_cast<std::uint16_t>(cursorRow_ << 8 | cursorColumn_);
      break;
    case 0x11:
      if (regs.al() == 0x00) LoadUserFont(regs);
      break;
    case 0x12:
      if (regs.bl() == 0x10 && HasEgaBios(adapter_)) {
        regs.bx = 0x0003;  // colour, 256K of display memory
        regs.cx = 0x0009;  // no feature bits, switches set for an enhanced colour display
      }
      break;
    default:
      break;
  }
}

// Function 11h/00h: BH bytes a glyph, BL font block, CX glyph count, DX
// first code, ES:BP the glyph rows. Only block 0 is the one displayed.
void Machine::LoadUserFont(const VideoRegisters& regs) {
  const int height = regs.bh();
  const int first = regs.dx;
  const int count = std::clamp(256 - first, 0, static_cast<int>(regs.cx));
  const std::size_t size = static_cast<std::size_t>(height) * static_cast<std::size_t>(count);
  TraceEvent* event = Record(TraceEvent::Kind::FontLoad, regs.dx);
  if (event != nullptr && regs.esBp != nullptr) event->bytes.assign(regs.esBp, regs.esBp + size);
  if (!HasEgaBios(adapter_) || regs.bl() != 0 || regs.esBp == nullptr) return;
  ++changes_;
  const int rows = std::min(height, kGlyphHeight);
  for (int glyph = 0; glyph < count; ++glyph) {
    std::copy_n(regs.esBp + glyph * height, rows, font_.begin() + (first + glyph) * kGlyphHeight);
  }
}

}  // namespace pc
