/*
 * Draws by storing character and attribute pairs straight into text memory, while the BIOS holds
 * the cursor. A text write therefore reads the cursor, stores its cells in TextAttr and then sets
 * the cursor behind them. Keys come from the BIOS as one word, and the second half of an extended
 * key waits in Display between two calls. Text writes and key reads look for Ctrl-Break first,
 * which ends the program.
 */
#include "display/console.h"

#include <array>

#include "display/display_state.h"
#include "platform/pc/dos.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// The scan code of an extended key whose 0 prefix ReadKeyCode has returned.

struct Position {
  int column;  // 1-based
  int row;
};

Position BiosCursor() {
  pc::VideoRegisters regs;
  regs.ax = 0x0300;
  pc::CallVideoBios(regs);
  return {regs.dl() + 1, regs.dh() + 1};
}

void SetBiosCursor(Position position) {
  pc::VideoRegisters regs;
  regs.ax = 0x0200;
  // The BIOS wants the row in the high byte and the column in the low byte, both from 0: column
  // 59, row 13 becomes 0x0C3A.
  regs.dx = static_cast<std::uint16_t>(((position.row - 1) << 8) | (position.column - 1));
  pc::CallVideoBios(regs);
}

// Two bytes per cell, character first. Column 80 of row 25 gives (24 * 80 + 79) * 2 = 3998, the
// last cell of the screen.
std::size_t CellOffset(int column, int row) {
  return static_cast<std::size_t>(((row - 1) * kColumns + (column - 1)) * 2);
}

void ScrollUp() {
  // Rows 2 to 25 are gathered in full before they are written back one row higher.
  std::array<std::uint8_t, (kRows - 1) * kColumns * 2> kept;
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = pc::ReadTextMemory(CellOffset(1, 2) + i);
  pc::WriteTextMemory(0, kept);
  std::array<std::uint8_t, kColumns * 2> blank;
  for (std::size_t i = 0; i < blank.size(); i += 2) {
    blank[i] = ' ';
    blank[i + 1] = TextAttr;
  }
  pc::WriteTextMemory(CellOffset(1, kRows), blank);
}

// Moves to column 1 of the next row, scrolling when the cursor is on the last.
Position NextLine(Position at) {
  if (at.row == kRows) {
    ScrollUp();
    return {1, kRows};
  }
  return {1, at.row + 1};
}

// Stores the characters at the cursor, one run of cells per row.
void Emit(std::string_view text) {
  Position at = BiosCursor();
  while (!text.empty()) {
    // At column 79 there is room for 2 cells, and the rest goes to the next row. With the cursor
    // in columns 1 to 80 the room is at least 1, so each round makes progress.
    const std::size_t room = static_cast<std::size_t>(kColumns - at.column + 1);
    const std::string_view run = text.substr(0, room);
    std::array<std::uint8_t, kColumns * 2> cells;
    for (std::size_t i = 0; i < run.size(); ++i) {
      // Characters are stored as they come: a line feed in the text would show as a glyph and not
      // move the cursor.
      cells[2 * i] = static_cast<std::uint8_t>(run[i]);
      cells[2 * i + 1] = TextAttr;
    }
    pc::WriteTextMemory(CellOffset(at.column, at.row),
                        std::span<const std::uint8_t>(cells.data(), run.size() * 2));
    text.remove_prefix(run.size());
    at.column += static_cast<int>(run.size());
    // The wrap happens as soon as column 80 is filled, even with no text left, so filling the last
    // cell of row 25 scrolls the screen.
    if (at.column > kColumns) at = NextLine(at);
  }
  SetBiosCursor(at);
}

void EmitLineBreak() {
  SetBiosCursor(NextLine(BiosCursor()));
}

}  // namespace

void CheckBreak() {
  if (!pc::TakeCtrlBreak()) return;
  // Emit is called directly because WriteText would enter this check again.
  Emit("^C");
  EmitLineBreak();
  pc::Terminate(255);
}

void ClearScreen() {
  std::array<std::uint8_t, kColumns * kRows * 2> cells;
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = TextAttr;
  }
  pc::WriteTextMemory(0, cells);
  SetBiosCursor({1, 1});
}

void MoveCursor(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  SetBiosCursor({column, row});
}

int CursorColumn() {
  return BiosCursor().column;
}

int CursorRow() {
  return BiosCursor().row;
}

void SetForeground(int colour) {
  std::uint8_t bits = static_cast<std::uint8_t>(colour & 0x0F);
  if (colour > 15) bits |= 0x80;
  // Bits 4-6 alone are kept, so an earlier blink goes unless the new colour asks for it.
  TextAttr = static_cast<std::uint8_t>((TextAttr & 0x70) | bits);
}

void SetBackground(int colour) {
  TextAttr = static_cast<std::uint8_t>((TextAttr & 0x8F) | ((colour << 4) & 0x70));
}

void WriteText(std::string_view text) {
  CheckBreak();
  Emit(text);
}

void WriteLine(std::string_view text) {
  WriteText(text);
  // A text that ends exactly in column 80 has already wrapped, so this break then leaves an empty
  // row.
  EmitLineBreak();
}

void PutScreen(const ScreenImage& image) {
  pc::WriteTextMemory(0, image);
}

bool KeyWaiting() {
  // A held scan code counts as waiting, since the next ReadKeyCode returns it without asking the
  // BIOS.
  return Display.pendingScanCode.has_value() || pc::BiosKeyAvailable();
}

std::uint8_t ReadKeyCode() {
  CheckBreak();
  if (Display.pendingScanCode) {
    const std::uint8_t scanCode = *Display.pendingScanCode;
    Display.pendingScanCode.reset();
    return scanCode;
  }
  const std::uint16_t key = pc::BiosReadKey();
  // Ctrl-Break may have come while the BIOS read was waiting, after the first check.
  CheckBreak();
  const auto character = static_cast<std::uint8_t>(key & 0xFF);
  // The low byte is the character and the high byte the scan code. The up arrow, 0x4800, returns 0
  // now and 72 at the next call.
  if (character == 0) Display.pendingScanCode = static_cast<std::uint8_t>(key >> 8);
  return character;
}

void PauseMs(unsigned milliseconds) {
  pc::Delay(milliseconds);
}
