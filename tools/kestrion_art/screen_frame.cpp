/*
 * Replays the program's video setup on a fresh emulated PC, using port writes and video BIOS
 * calls, and returns the snapshot taken afterwards.
 */
#include "tools/kestrion_art/screen_frame.h"

#include <cstddef>

#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "resources/font.h"
#include "resources/palette.h"

pc::Frame ScreenFrame(const ScreenImage& image) {
  // A machine just after its mode-3 reset, set up as the program sets it up.
  pc::Machine machine;
  machine.OutPort(0x3C8, 0);
  for (std::size_t entry = 0; entry < 256; ++entry) {
    // The DAC takes red, green and blue in turn, then moves to the next entry by itself. The table
    // is planar: entry 5 comes from indexes 5, 261 and 517.
    for (std::size_t plane = 0; plane < 3; ++plane) {
      machine.OutPort(0x3C9, ScreenPalette[plane * 256 + entry]);
    }
  }
  pc::VideoRegisters loadFont{
      .ax = 0x1100, .bx = 0x1000, .cx = 256, .dx = 0, .esBp = ScreenFont.data()};
  machine.VideoBios(loadFont);
  pc::VideoRegisters cursorOff{.ax = 0x0100, .bx = 0, .cx = 0x2000, .dx = 0, .esBp = nullptr};
  machine.VideoBios(cursorOff);
  machine.PokeText(0, image);

  pc::Frame frame = machine.Snapshot();
  frame.number = 0;
  return frame;
}
