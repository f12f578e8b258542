#pragma once

#include <optional>
#include <string>

#include "divisions/divisions.h"
#include "platform/pc/frame.h"

namespace plain {

// A question of the form on the screen, as the screen shows it.
struct ShownQuestion {
  const DivisionDescription* division = nullptr;
  Question question{};
  // The form's words for it (UTF-8): the text of its row before its answer
  // area, or, where that row has none, of the row above when no answer area
  // is there; empty on a line that goes on with the answer above.
  std::string label;
  int labelRow = 0;
};

// The division whose form the frame shows: its image in every cell but
// those of its answer areas. Null when it shows none.
const DivisionDescription* FormShown(const pc::Frame& frame);

// The question whose answer area begins at the frame's cursor, on the form
// the frame shows.
std::optional<ShownQuestion> QuestionAtCursor(const pc::Frame& frame);

}  // namespace plain
