#pragma once

#include <optional>

#include "platform/pc/frame.h"

namespace drawing {

// A run of text rows, 0-based, `first` to `last`.
struct Rows {
  int first = 0;
  int last = 0;
  friend bool operator==(const Rows&, const Rows&) = default;
};

// The text rows whose picture differs between the frame drawn before (none
// at first: every row) and `next`; none when the picture is the same. A
// change of colours, font or mode changes every row; blinking cells and the
// cursor change with the blink phase.
std::optional<Rows> ChangedRows(const std::optional<pc::Frame>& before, const pc::Frame& next);

}  // namespace drawing
