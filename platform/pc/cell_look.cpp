/*
 * Decodes the character and attribute bytes of a text cell into colours and flags, and finds what
 * blinks in a frame. The blink phase follows from the frame's number alone, so one frame gives the
 * same look however often it is drawn.
 */
#include "platform/pc/cell_look.h"

#include <cstddef>

#include "platform/pc/timing.h"

namespace pc {

namespace {

constexpr std::uint8_t kBlinkBit = 0x80;

std::uint8_t AttributeAt(const Frame& frame, int column, int row) {
  return frame.text[static_cast<std::size_t>(row * kColumns + column) * 2 + 1];
}

}  // namespace

CellLook LookOfCell(const Frame& frame, int column, int row) {
  const std::size_t at = static_cast<std::size_t>(row * kColumns + column) * 2;
  const std::uint8_t code = frame.text[at];
  const std::uint8_t attribute = frame.text[at + 1];
  // Attribute 0xCE splits into foreground 14, background 4 and the blink bit. Masking with 0x07
  // keeps that bit out of the background, which so ranges over 0 to 7.
  CellLook look{.code = code,
                .foreground = static_cast<std::uint8_t>(attribute & 0x0F),
                .background = static_cast<std::uint8_t>(attribute >> 4 & 0x07),
                .blinks = (attribute & kBlinkBit) != 0,
                .ninthDotRepeats = code >= 0xC0 && code <= 0xDF};
  // A blinking cell spends the off phase as plain background.
  if (look.blinks && !timing::BlinkOn(frame.number)) look.foreground = look.background;
  return look;
}

bool RowBlinks(const Frame& frame, int row) {
  for (int column = 0; column < kColumns; ++column) {
    if ((AttributeAt(frame, column, row) & kBlinkBit) != 0) return true;
  }
  return false;
}

bool AnyCellBlinks(const Frame& frame) {
  for (int row = 0; row < kRows; ++row) {
    if (RowBlinks(frame, row)) return true;
  }
  return false;
}

bool CursorLit(const Frame& frame) {
  return frame.cursorVisible && timing::BlinkOn(frame.number);
}

}  // namespace pc
