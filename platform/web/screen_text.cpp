/*
 * Turns the text memory of a frame into what the page's text mirror needs. Each cell is two bytes,
 * character then attribute, and only the characters are read here. TextWatch keeps the characters
 * and cursor of its last call, so a caller can skip building the text when neither moved.
 */
#include "platform/web/screen_text.h"

#include <cstddef>
#include <cstdint>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace web {

namespace {

// Codes the character generator draws as nothing.
bool Blank(std::uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

}  // namespace

std::string ScreenText(const pc::Frame& frame) {
  std::string screen;
  for (int row = 0; row < pc::kRows; ++row) {
    if (row > 0) screen += '\n';
    const auto cell = [&](int column) {
      return frame.text[static_cast<std::size_t>((row * pc::kColumns + column) * 2)];
    };
    // A row of nothing but blanks ends at 0, yet still keeps its line.
    int end = pc::kColumns;
    while (end > 0 && Blank(cell(end - 1))) --end;
    for (int column = 0; column < end; ++column) {
      const std::uint8_t code = cell(column);
      text::AppendUtf8(Blank(code) ? U' ' : text::Cp437ToUnicode(code), screen);
    }
  }
  return screen;
}

int CursorCell(const pc::Frame& frame) {
  return frame.cursorVisible ? frame.cursorRow * pc::kColumns + frame.cursorColumn : -1;
}

bool TextWatch::Changed(const pc::Frame& frame) {
  std::array<std::uint8_t, pc::kColumns * pc::kRows> characters{};
  for (std::size_t cell = 0; cell < characters.size(); ++cell)
    characters[cell] = frame.text[2 * cell];
  const int cursor = CursorCell(frame);
  // Before the first call characters_ holds nothing, which equals no array, so the first frame
  // counts as changed.
  if (characters_ == characters && cursor_ == cursor) return false;
  characters_ = characters;
  cursor_ = cursor;
  return true;
}

}  // namespace web
