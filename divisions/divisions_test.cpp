/*
 * Checks the division tables against the form images they describe, and the lookups against the
 * menu's numbering. The DivisionForm tests run once per division and read the image cell by cell,
 * so a question moved in a table but not in the drawing fails. The remaining tests cover lookup by
 * number, DOS file names and the pairing of questions with a record's answers.
 */
#include "divisions/divisions.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "resources/screens.h"

namespace {

// Byte offset of a 1-based cell in an image 80 columns wide with two bytes a cell: column 1, row 2
// is at 160. The character is the first of the two bytes.
std::size_t Cell(int column, int row) {
  return static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
}

char CharacterAt(const ScreenImage& image, int column, int row) {
  return static_cast<char>(image[Cell(column, row)]);
}

// Index 0 of the result is column 1, an offset the label test relies on.
std::string RowText(const ScreenImage& image, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text += CharacterAt(image, column, row);
  return text;
}

// The expected count is written out by hand, so a row dropped from a table is noticed.
struct FormCase {
  Division division;
  std::size_t questions;
};

void PrintTo(const FormCase& c, std::ostream* out) {
  *out << DescriptionOf(c.division).name;
}

class DivisionForm : public testing::TestWithParam<FormCase> {};

TEST_P(DivisionForm, EachQuestionIsAnAnswerAreaOfTheImage) {
  const DivisionDescription& division = DescriptionOf(GetParam().division);
  const std::vector<Question> questions = QuestionsOf(division.number);
  EXPECT_EQ(questions.size(), GetParam().questions);
  for (const Question& question : questions) {
    SCOPED_TRACE(question.slotName);
    const ScreenImage& image = *division.formImage;
    // An area is drawn as colons between brackets, and the brackets lie just outside the width.
    EXPECT_EQ(CharacterAt(image, question.column - 1, question.row), '[');
    for (int column = question.column; column < question.column + question.width; ++column)
      EXPECT_EQ(CharacterAt(image, column, question.row), ':') << column;
    EXPECT_EQ(CharacterAt(image, question.column + question.width, question.row), ']');
    const bool realName = question.slot == RecordSlot(&ApplicationRecord::RealName);
    // The last cell is column + width - 1: 16 + 40 - 1 = 55 for RealName, 75 + 2 - 1 = 76 for the
    // abbreviation beside it.
    EXPECT_EQ(question.column + question.width - 1, realName ? 55 : 76);
  }
}

// The form label is the text left of the area's "[" or, for a question
// asked on the line under it, the row above.
TEST_P(DivisionForm, EachFormLabelIsDrawnWhereItsQuestionIsAsked) {
  const DivisionDescription& division = DescriptionOf(GetParam().division);
  for (const Question& question : QuestionsOf(division.number)) {
    // A continuation line has no label to look for.
    if (question.formLabel.empty()) continue;
    SCOPED_TRACE(question.slotName);
    const std::string row = RowText(*division.formImage, question.row);
    // Takes the cells before the "[". For an area at column 16 the bracket is in column 15, so 14
    // characters remain.
    const std::string left = row.substr(0, static_cast<std::size_t>(question.column - 2));
    const bool beside = left.ends_with(std::string(question.formLabel) + " ");
    // Just the areas that start at column 5 may have their label on the row above.
    const bool above =
        question.column == 5 &&
        RowText(*division.formImage, question.row - 1).find(std::string(question.formLabel)) !=
            std::string::npos;
    EXPECT_TRUE(beside || above) << question.formLabel;
  }
}

TEST_P(DivisionForm, ReportLabelsAndShapesAgree) {
  for (const Question& question : QuestionsOf(GetParam().division)) {
    SCOPED_TRACE(question.slotName);
    EXPECT_EQ(question.reportLabel.empty(), question.shape == ReportShape::AnswerAlone);
    EXPECT_EQ(question.formLabel.empty(), question.shape == ReportShape::AnswerAlone);
    if (!question.reportLabel.empty()) {
      EXPECT_TRUE(question.reportLabel.ends_with(": "));
    }
  }
}

TEST_P(DivisionForm, AsksEachSlotOnceAndNoWiderThanItKeeps) {
  std::set<std::string_view> names;
  for (const Question& question : QuestionsOf(GetParam().division)) {
    // Two questions on one slot would overwrite each other's answer; insert reports the repeat
    // through second.
    EXPECT_TRUE(names.insert(question.slotName).second) << question.slotName;
    // A wider area would accept text that the slot could not hold.
    EXPECT_LE(static_cast<std::size_t>(question.width), SlotCapacity(question.slot));
  }
}

// The counts are sums of block sizes: 8 general, 4 references and 7 of its own make 19 for
// Courier, while Distribution has 8 + 12 = 20.
INSTANTIATE_TEST_SUITE_P(Divisions, DivisionForm,
                         testing::Values(FormCase{Artist, 17}, FormCase{Coders, 17},
                                         FormCase{Music, 18}, FormCase{Lit, 17},
                                         FormCase{Distribution, 20}, FormCase{Courier, 19}),
                         [](const auto& param) {
                           return std::string(DescriptionOf(param.param.division).name);
                         });

TEST(Divisions, AreTheMenusFirstSixEntriesInOrder) {
  int number = 0;
  for (const DivisionDescription& division : Divisions()) {
    EXPECT_EQ(division.number, ++number);
    // Compares addresses: the lookup must return the table's own entry, not a copy.
    EXPECT_EQ(FindDivision(number), &division);
    EXPECT_EQ(&DescriptionOf(division.number), &division);
  }
  EXPECT_EQ(number, 6);
  EXPECT_EQ(FindDivision(0), nullptr);
  EXPECT_EQ(FindDivision(7), nullptr) << "the menu's Exit";
  EXPECT_EQ(FindDivision(-1), nullptr);
  // The casts make Division values that have no entry; QuestionsOf throws through DescriptionOf.
  EXPECT_THROW(DescriptionOf(static_cast<Division>(7)), std::invalid_argument);
  EXPECT_THROW(QuestionsOf(static_cast<Division>(0)), std::invalid_argument);
}

// A name and a packet fit a plain DOS name with a two-character
// abbreviation: eight characters and a three-letter extension.
TEST(Divisions, FileAndPacketNamesFitDos) {
  for (const DivisionDescription& division : Divisions()) {
    for (const std::string_view suffix : {division.fileSuffix, division.packetSuffix}) {
      if (suffix.empty()) continue;
      // "AB-MUSIC.APP" is among the longest: the dot is at index 8 and 12 - 8 = 4 covers the dot
      // and three letters.
      const std::string name = "AB" + std::string(suffix);
      const std::size_t dot = name.find('.');
      // A name without a dot fails here too, as npos is far above 8.
      EXPECT_LE(dot, 8u) << name;
      EXPECT_EQ(name.size() - dot, 4u) << name;
    }
    EXPECT_EQ(division.packetSuffix.empty(), division.finishImage == &commfnsh) << division.name;
  }
}

TEST(AnsweredQuestions, PairEachQuestionWithTheRecordsTextInFormOrder) {
  ApplicationRecord record;
  record.RealName = "Jane";
  record.Answer11 = "eleven";
  // Filled in but not asked, so it must not appear: the list follows the division's questions, not
  // the record's filled slots.
  record.Answer12 = "not asked of a Courier";
  const std::vector<AnsweredQuestion> answered = AnsweredQuestions(Courier, record);
  const std::vector<Question> questions = QuestionsOf(Courier);
  // Must stop the test on a mismatch, since the loop indexes both lists.
  ASSERT_EQ(answered.size(), questions.size());
  for (std::size_t i = 0; i < answered.size(); ++i) {
    EXPECT_EQ(answered[i].slotName, questions[i].slotName);
    EXPECT_EQ(answered[i].reportLabel, questions[i].reportLabel);
    EXPECT_EQ(answered[i].formLabel, questions[i].formLabel);
  }
  EXPECT_EQ(answered.front().slotName, "RealName");
  EXPECT_EQ(answered.front().text, "Jane");
  EXPECT_EQ(answered.back().slotName, "Answer11");
  EXPECT_EQ(answered.back().text, "eleven");
  // Answer11 continues Answer10, so it has an empty report label.
  EXPECT_EQ(answered.back().reportLabel, "");
}

}  // namespace
