#include "platform/drawing/cell_look.h"

#include <cstddef>

#include "platform/pc/timing.h"

namespace drawing {

namespace {

constexpr std::uint8_t kBlinkBit = 0x80;

// An MDA has one colour and reads an attribute as a kind of cell rather
// than two colours: a black foreground shows nothing, or on background 7
// is reverse video (black on green); any other is green on black, bright
// with the intensity bit, whatever the background. So dark grey on black
// is not seen at all. The shades are told as the text colours that look
// like them (TextColours), so that every face, in whatever colours, shows
// the same cells.
constexpr std::uint8_t kMdaBlack = 0;
constexpr std::uint8_t kMdaGreen = 2;
constexpr std::uint8_t kMdaBrightGreen = 10;

void AsMdaShowsIt(CellLook& look) {
  if ((look.foreground & 7) == 0) {
    look.background = look.background == 7 ? kMdaGreen : kMdaBlack;
    look.foreground = kMdaBlack;
    return;
  }
  look.foreground = (look.foreground & 8) != 0 ? kMdaBrightGreen : kMdaGreen;
  look.background = kMdaBlack;
}

std::uint8_t AttributeAt(const pc::Frame& frame, int column, int row) {
  return frame.text[static_cast<std::size_t>(row * pc::kColumns + column) * 2 + 1];
}

}  // namespace

CellLook LookOfCell(const pc::Frame& frame, int column, int row) {
  const std::size_t at = static_cast<std::size_t>(row * pc::kColumns + column) * 2;
  const std::uint8_t code = frame.text[at];
  const std::uint8_t attribute = frame.text[at + 1];
  CellLook look{.code = code,
                .foreground = static_cast<std::uint8_t>(attribute & 0x0F),
                .background = static_cast<std::uint8_t>(attribute >> 4 & 0x07),
                .blinks = (attribute & kBlinkBit) != 0,
                .ninthDotRepeats = code >= 0xC0 && code <= 0xDF};
  if (frame.adapter == pc::Adapter::Mda) AsMdaShowsIt(look);
  // A blinking cell spends the off phase as plain background.
  if (look.blinks && !pc::timing::BlinkOn(frame.number)) look.foreground = look.background;
  return look;
}

bool RowBlinks(const pc::Frame& frame, int row) {
  for (int column = 0; column < pc::kColumns; ++column) {
    if ((AttributeAt(frame, column, row) & kBlinkBit) != 0) return true;
  }
  return false;
}

bool AnyCellBlinks(const pc::Frame& frame) {
  for (int row = 0; row < pc::kRows; ++row) {
    if (RowBlinks(frame, row)) return true;
  }
  return false;
}

bool CursorLit(const pc::Frame& frame) {
  return frame.cursorVisible && pc::timing::BlinkOn(frame.number);
}

}  // namespace drawing
