/*
 * Drives the text screen through video BIOS calls and the DAC ports. A fade needs BuildFadePalette
 * first, since SetPaletteLevel scales whatever FadeBuffer holds; FadeOut and FadeIn then move
 * PaletteLevel, and FadeStep sends that level after a retrace. ShowCursor relies on the shape an
 * earlier HideCursor left in Display.
 */
#include "display/video.h"

#include "display/console.h"
#include "display/display_state.h"
#include "platform/pc/dos.h"
#include "resources/font.h"
#include "resources/palette.h"

namespace {

constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
constexpr std::uint16_t kDacDataPort = 0x3C9;
constexpr std::uint16_t kInputStatusPort = 0x3DA;
constexpr std::uint8_t kVerticalRetraceBit = 0x08;
constexpr std::uint16_t kHiddenCursorShape = 0xFFFF;
constexpr unsigned kFullLevel = 63;

void SetCursorShape(std::uint16_t shape) {
  pc::VideoRegisters regs;
  regs.ax = 0x0100;
  regs.cx = shape;
  pc::CallVideoBios(regs);
}

bool InRetrace() {
  return pc::ReadPortBits(kInputStatusPort, kVerticalRetraceBit) != 0;
}

void FadeStep(unsigned pauseMs) {
  WaitVerticalRetrace();
  SetPaletteLevel(PaletteLevel);
  PauseMs(pauseMs);
}

}  // namespace

bool HasEgaOrVga() {
  pc::VideoRegisters regs;
  regs.ax = 0x1200;
  regs.bx = 0x0010;
  pc::CallVideoBios(regs);
  // BH: 0 colour, 1 monochrome; BL: installed memory code 0-3. An adapter
  // without the query leaves BL at 10h.
  return regs.bh() <= 1 && regs.bl() <= 3;
}

void HideCursor() {
  pc::VideoRegisters regs;
  regs.ax = 0x0300;
  regs.bx = 0x0000;  // page 0
  pc::CallVideoBios(regs);
  Display.savedCursorShape = regs.cx;
  SetCursorShape(kHiddenCursorShape);
}

void ShowCursor() {
  SetCursorShape(Display.savedCursorShape);
}

void LoadScreenFont() {
  pc::VideoRegisters regs;
  regs.ax = 0x1100;
  regs.bx = 0x1000;  // 16 bytes a glyph, block 0
  regs.cx = 256;
  regs.dx = 0;
  regs.esBp = ScreenFont.data();
  pc::CallVideoBios(regs);
}

void ResetTextMode() {
  pc::VideoRegisters regs;
  regs.ax = 0x0003;
  pc::CallVideoBios(regs);
}

void BlackOutPalette() {
  constexpr std::array<std::uint8_t, 768> kBlack{};
  // The index is set once: the DAC moves to the next entry after three data bytes, so 768 bytes
  // fill 256 entries.
  pc::WritePort(kDacWriteIndexPort, 0);
  pc::WritePortBytes(kDacDataPort, kBlack);
}

void BuildFadePalette() {
  constexpr std::size_t kEntries = 256;
  for (std::size_t i = 0; i < kEntries; ++i) {
    FadeBuffer[3 * i] = ScreenPalette[i];
    FadeBuffer[3 * i + 1] = ScreenPalette[kEntries + i];
    FadeBuffer[3 * i + 2] = ScreenPalette[2 * kEntries + i];
  }
}

void WaitVerticalRetrace() {
  // The first loop passes at once during a retrace, so a call made then returns at the end of that
  // same retrace.
  while (!InRetrace()) {
  }
  while (InRetrace()) {
  }
}

void SetPaletteLevel(unsigned level) {
  std::array<std::uint8_t, 768> levelled;
  // Plain pointers: the fuzz build leaves this loop unchecked, and the
  // checked accessors of std::array would be called, not inlined, from it.
  const std::uint8_t* from = FadeBuffer.data();
  std::uint8_t* to = levelled.data();
  for (std::size_t i = 0; i < sizeof levelled; ++i) {
    // Multiplying first keeps the fraction: 32 * 21 / 63 is 10, while 21 / 63 would already be 0.
    to[i] = static_cast<std::uint8_t>(level * from[i] / kFullLevel);
  }
  pc::WritePort(kDacWriteIndexPort, 0);
  pc::WritePortBytes(kDacDataPort, levelled);
}

void FadeOut(unsigned pauseMs) {
  if (StillScreens) {
    PaletteLevel = 0;
    FadeStep(0);
    return;
  }
  // PaletteLevel is unsigned, so a ">= 0" condition would not end the loop; the break after the
  // step lets level 0 be written too.
  for (PaletteLevel = kFullLevel;; --PaletteLevel) {
    FadeStep(pauseMs);
    if (PaletteLevel == 0) break;
  }
}

void FadeIn(unsigned pauseMs) {
  if (StillScreens) {
    PaletteLevel = kFullLevel;
    FadeStep(0);
    return;
  }
  for (PaletteLevel = 0;; ++PaletteLevel) {
    FadeStep(pauseMs);
    if (PaletteLevel == kFullLevel) break;
  }
}
