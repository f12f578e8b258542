/*
 * Compares two frames and gives one run of rows from the first changed to the last, unchanged rows
 * between them included. Changes to the whole look are settled first, then text and blinking row
 * by row, then the cursor.
 */
#include "platform/drawing/changed_rows.h"

#include <algorithm>
#include <cstddef>

#include "platform/drawing/cell_look.h"
#include "platform/pc/timing.h"

namespace drawing {

std::optional<Rows> ChangedRows(const std::optional<pc::Frame>& before, const pc::Frame& next) {
  if (!before || before->adapter != next.adapter || before->font != next.font ||
      before->dac != next.dac || before->attributePalette != next.attributePalette) {
    return Rows{0, pc::kRows - 1};
  }
  // An empty run: the first mark sets both ends, and `last` stays -1 when nothing is marked.
  Rows rows{pc::kRows, -1};
  const auto mark = [&rows](int row) {
    if (row < 0 || row >= pc::kRows) return;
    rows.first = std::min(rows.first, row);
    rows.last = std::max(rows.last, row);
  };
  const bool blinkFlipped = pc::timing::BlinkOn(before->number) != pc::timing::BlinkOn(next.number);
  constexpr std::size_t kRowBytes = pc::kColumns * 2;
  for (int row = 0; row < pc::kRows; ++row) {
    const auto from = static_cast<std::ptrdiff_t>(row * kRowBytes);
    // Looking for blinking in `next` is enough, since a blink bit dropped since `before` already
    // makes the text differ.
    const auto text = next.text.begin() + from;
    // Blinking cells change with the phase.
    if (!std::equal(text, text + kRowBytes, before->text.begin() + from) ||
        (blinkFlipped && RowBlinks(next, row))) {
      mark(row);
    }
  }
  // The cursor, where it was and where it is, when it moved, changed or blinked.
  if (before->cursorVisible != next.cursorVisible || before->cursorColumn != next.cursorColumn ||
      before->cursorRow != next.cursorRow || before->cursorStart != next.cursorStart ||
      before->cursorEnd != next.cursorEnd || blinkFlipped) {
    // Both rows need redrawing: one to erase the cursor, one to draw it.
    if (before->cursorVisible) mark(before->cursorRow);
    if (next.cursorVisible) mark(next.cursorRow);
  }
  if (rows.last < 0) return std::nullopt;
  return rows;
}

}  // namespace drawing
