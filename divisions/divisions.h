#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "divisions/application_record.h"
#include "divisions/division.h"
#include "resources/screen_image.h"

// What each division asks and how its answers are shown: the form, the
// report and the closing screen all read this, and nothing else describes
// a division.

// How a question's answer stands in the report.
enum class ReportShape : std::uint8_t {
  LabelThenAnswer,   // "Label: answer" on one line
  LabelAboveAnswer,  // "Label: " alone, the answer on the next line
  AnswerAlone,       // the answer on a line of its own, under the question before
};

// One answer area of a form and its place in the report.
struct Question {
  int column;  // of the area's first cell, 1-based
  int row;
  int width;  // in cells
  RecordSlot slot;
  std::string_view slotName;     // the record's name for the slot: "RealName", "Answer7"
  std::string_view formLabel;    // as the form image shows it; empty on a continuation line
  std::string_view reportLabel;  // empty when the answer stands alone
  ReportShape shape;
};

// Questions asked and reported together, under one heading in the report.
struct Block {
  std::string_view heading;  // the report's heading title
  int headingWidth;          // the heading line's length, rule characters included
  std::span<const Question> questions;
};

struct DivisionDescription {
  ::Division number;      // as the main menu numbers it
  std::string_view name;  // "Artist", "Coders", ...
  const ScreenImage* formImage;
  std::string_view formIdentifier;
  std::string_view fileSuffix;    // "-ART.APP": the report is the abbreviation and this
  std::string_view packetSuffix;  // "-ART.ZIP"; empty: the report is sent alone
  std::string_view reportTitle;   // after the report's first words
  const ScreenImage* finishImage;
  std::string_view finishIdentifier;
  // In the order the form asks them and the report prints them.
  std::span<const Block* const> blocks;
};

// The six divisions in menu order.
std::span<const DivisionDescription> Divisions();
// Throws std::invalid_argument for a number no division has.
const DivisionDescription& DescriptionOf(Division division);
// The division numbered `number`, or null when there is none.
const DivisionDescription* FindDivision(int number);

// The division's questions in the order its form asks them.
std::vector<Question> QuestionsOf(Division division);

// A question as it is shown beside its answer: what the headquarters lists.
struct AnsweredQuestion {
  std::string_view slotName;
  std::string_view reportLabel;  // possibly empty
  std::string_view formLabel;    // possibly empty
  std::string_view text;         // the record's text in the slot
};

// The division's questions in form order with `record`'s answers.
std::vector<AnsweredQuestion> AnsweredQuestions(Division division, const ApplicationRecord& record);
