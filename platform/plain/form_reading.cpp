/*
 * Finds the division whose form image matches a frame's text, then the question whose answer area
 * begins at the cursor and the words that label it. Nothing is kept between calls, so each answer
 * rests on the frame passed in.
 */
#include "platform/plain/form_reading.h"

#include <algorithm>
#include <vector>

#include "platform/plain/screen_text.h"

namespace plain {

namespace {

bool InAnswerArea(const std::vector<Question>& questions, int column, int row) {
  return std::ranges::any_of(questions, [&](const Question& q) {
    return q.row == row && column >= q.column && column < q.column + q.width;
  });
}

bool ShowsForm(const pc::Frame& frame, const DivisionDescription& division) {
  const std::vector<Question> questions = QuestionsOf(division.number);
  const ScreenImage& image = *division.formImage;
  for (int row = 1; row <= pc::kRows; ++row) {
    for (int column = 1; column <= pc::kColumns; ++column) {
      // A cell is two bytes, character then attribute, and only the character is compared, so
      // colours may differ. Row 2, column 1 gives 80 * 2 = 160.
      const auto cell = static_cast<std::size_t>(((row - 1) * pc::kColumns + column - 1) * 2);
      if (image[cell] != frame.text[cell] && !InAnswerArea(questions, column, row)) return false;
    }
  }
  return true;
}

}  // namespace

const DivisionDescription* FormShown(const pc::Frame& frame) {
  for (const DivisionDescription& division : Divisions()) {
    if (ShowsForm(frame, division)) return &division;
  }
  return nullptr;
}

std::optional<ShownQuestion> QuestionAtCursor(const pc::Frame& frame) {
  const DivisionDescription* division = FormShown(frame);
  if (division == nullptr) return std::nullopt;
  const std::vector<Question> questions = QuestionsOf(division->number);
  // The frame counts its cursor from 0, questions count from 1.
  const int column = frame.cursorColumn + 1, row = frame.cursorRow + 1;
  const auto at = std::ranges::find_if(
      questions, [&](const Question& q) { return q.column == column && q.row == row; });
  if (at == questions.end()) return std::nullopt;
  ShownQuestion shown{division, *at, {}, row};
  // The label runs from the end of an area before it on the row, past its
  // "]", to the cell before its own "[".
  int from = 1;
  // An area at column 10, 5 wide, has its "]" at 15, so the label may start at 16. The largest
  // such start wins, whatever the order of the questions.
  for (const Question& q : questions) {
    if (q.row == row && q.column < column) from = std::max(from, q.column + q.width + 1);
  }
  shown.label = RowWords(frame, row, from, column - 2);
  const bool rowAboveAsks =
      std::ranges::any_of(questions, [&](const Question& q) { return q.row == row - 1; });
  if (shown.label.empty() && row > 1 && !rowAboveAsks) {
    shown.label = RowWords(frame, row - 1);
    // Moves with the label, so that AskField skips this row when it says the rows between two
    // questions.
    shown.labelRow = row - 1;
  }
  return shown;
}

}  // namespace plain
