/*
 * Checks six application form screens against a table of where their fields, labels and headings
 * stand. Forms() builds that table from field lists the forms share plus each form's own
 * questions, and every FormScreen test runs once for each entry. The tests read characters and
 * foreground colours out of the screen image, with columns and rows counted from 1. A change to a
 * form's layout therefore needs the same change in its entry here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/image_cells_for_test.h"
#include "resources/screens.h"

namespace {

// One answer area of a form: "[" at column - 1, `width` ':' from column, "]"
// after them, and the label (if the field has one) ending two columns left of
// its field, a blank between it and the "[".
struct Field {
  // For {16, 3, 40} the "[" is at column 15, the colons fill 16 to 55 and the "]" is at 56.
  int column, row, width;
  // Empty for a line with no label directly to its left; the label test then skips the field.
  std::string label;
};

// A label on a row of its own, above the continuation lines it asks for.
struct RowLabel {
  // Only the row is fixed: the test searches it for the label and takes the column from where it
  // is found.
  int row;
  std::string label;
};

struct Form {
  const char* identifier;
  const ScreenImage* image;
  std::string division;   // on row 1
  std::string heading10;  // the section heading on row 10
  // When false, row 16 is not checked for a rule: DistData has a field there.
  bool rule_on_row_16;
  std::vector<Field> fields;
  std::vector<RowLabel> row_labels;
};

// The fields all six forms begin with. Column plus width is 77 for every field in these tables
// except "Real Name:", so their closing brackets line up at column 77; "Real Name:" ends at 56 to
// leave room for the abbreviation on the same row.
const std::vector<Field> kGeneral = {
    {16, 3, 40, "Real Name:"},
    {75, 3, 2, "Two Digit Abbr:"},
    {16, 4, 61, "Handle(s):"},
    {21, 5, 56, "Street Address:"},
    {29, 6, 48, "City/State/Zip/Country:"},
    {25, 7, 52, "Voice Phone Number:"},
    {24, 8, 53, "Data Phone Number:"},
    {25, 9, 52, "Birth Date and Age:"},
};
// Row 13 is missing here because it carries kBoardsLabel, the question that rows 14 and 15 answer.
// Labels are compared character by character, so their spelling must be exactly that of the
// screen.
const std::vector<Field> kReferences = {
    {51, 11, 26, "List Atleast 3 People Who Will Vouch For You:"},
    {5, 12, 72, ""},
    {5, 14, 72, ""},
    {5, 15, 72, ""},
};
const RowLabel kBoardsLabel = {
    13, "List Atleast 3 Boards You Are Valadated On With Above Regular User Access:"};

// Takes the first list by value, so that appending to it leaves the shared lists as they were.
std::vector<Field> Concat(std::vector<Field> fields, const std::vector<Field>& more) {
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}
std::vector<Field> WithReferences(const std::vector<Field>& questions) {
  return Concat(Concat(kGeneral, kReferences), questions);
}
// OtherGroups("Drawn") asks "Have You Ever Drawn For Any Other Group Before?" on row 17, above the
// answer lines on rows 18 and 19. CourData goes without it, having a field of its own on row 17.
RowLabel OtherGroups(const std::string& verb) {
  return {17, "Have You Ever " + verb + " For Any Other Group Before? If Yes, Which Groups?"};
}

// Built once, on the first call; later calls give the same vector. The entries point at the screen
// images and do not copy them.
const std::vector<Form>& Forms() {
  static const std::vector<Form> forms = {
      {"ArtData",
       &ArtData,
       "Artist  Division",
       "References",
       true,
       WithReferences({{5, 18, 72, ""},
                       {5, 19, 72, ""},
                       {63, 20, 14, "How Many ANSi Screens (100+ Lines) Can You Do Per Month?:"},
                       {49, 21, 28, "How Many RiP Screens Can You Do Per Month?:"},
                       {49, 22, 28, "How Many VGA Screens Can You Do Per Month?:"}}),
       {kBoardsLabel, OtherGroups("Drawn")}},
      {"CodeData",
       &CodeData,
       "Coders  Division",
       "References",
       true,
       WithReferences({{5, 18, 72, ""},
                       {5, 19, 72, ""},
                       {37, 20, 40, "How Long Have You Been Coding?:"},
                       {37, 21, 40, "What Languages Do You Code In?:"},
                       {5, 22, 72, ""}}),
       {kBoardsLabel, OtherGroups("Coded")}},
      {"MusiData",
       &MusiData,
       "Music Division",
       "References",
       true,
       WithReferences({{5, 18, 72, ""},
                       {5, 19, 72, ""},
                       {45, 20, 32, "How Long Have You Been Using Trackers?:"},
                       {46, 21, 31, "How Long Have You Been Composing Music?:"},
                       {32, 22, 45, "What Trackers Do You Use?:"},
                       {51, 23, 26, "How Many Songs Can You Do Per Month (Approx):"}}),
       {kBoardsLabel, OtherGroups("Composed")}},
      {"LitData",
       &LitData,
       "Lit Division",
       "References",
       true,
       WithReferences({{5, 18, 72, ""},
                       {5, 19, 72, ""},
                       {44, 20, 33, "What Type Of Literature Do You Write?:"},
                       {52, 21, 25, "How Many Pieces Can You Do Per Month (Approx):"},
                       {57, 22, 20, "Did You Ever Write Technical Manuals For Programs?:"}}),
       {kBoardsLabel, OtherGroups("Written")}},
      {"CourData",
       &CourData,
       "kESTRiON Courier",
       "References",
       true,
       WithReferences(
           {{53, 17, 24, "Any Affiliations That You Were In As A Courier:"},
            {5, 18, 72, ""},
            {38, 19, 39, "What Type Of Modems Do You Own?:"},
            {51, 20, 26, "Are You Willing To Make Long Distance Calls?:"},
            {70, 21, 7, "Do You Have Internet Access To Get On The QiRVAL Mailing System?:"},
            {24, 22, 53, "Other Information:"},
            {5, 23, 72, ""}}),
       {kBoardsLabel}},
      {"DistData",
       &DistData,
       "kESTRiON  Distro",
       "Distribution Information",
       false,
       Concat(kGeneral, {{15, 11, 62, "BBS Name:"},
                         {26, 12, 51, "BBS Phone Number(s):"},
                         {21, 13, 56, "Meggage of BBS:"},
                         {28, 14, 49, "Modems Used On System:"},
                         {23, 15, 54, "Software Running:"},
                         {30, 16, 47, "Networks with Addresses:"},
                         {5, 17, 72, ""},
                         {19, 18, 58, "Affiliations:"},
                         {5, 19, 72, ""},
                         {17, 20, 60, "References:"},
                         {5, 21, 72, ""},
                         {12, 22, 65, "Other:"}}),
       {}},
  };
  return forms;
}

constexpr int kYellow = 14, kBrown = 6, kDarkGrey = 8, kLightGrey = 7, kWhite = 15;
constexpr std::uint8_t kRule = 0xC4;

// Question labels: first letter yellow, second brown, the rest dark grey.
void ExpectLabelColours(const ScreenImage& image, int column, int row, const std::string& label) {
  for (int i = 0; i < static_cast<int>(label.size()); ++i) {
    // Blanks count as letters here, and only the start of the whole label is highlighted: in "Real
    // Name:" the R is yellow, the e brown, and the rest dark grey, including the blank and the N.
    const int expected = i == 0 ? kYellow : i == 1 ? kBrown : kDarkGrey;
    EXPECT_EQ(ForegroundAt(image, column + i, row), expected)
        << "'" << label << "' letter " << i + 1 << " at row " << row;
  }
}

// Section titles: the first two letters of each word white, the rest light grey.
void ExpectTitleColours(const ScreenImage& image, int column, int row, const std::string& title) {
  int letter = 0;
  for (int i = 0; i < static_cast<int>(title.size()); ++i) {
    if (title[i] == ' ') {
      letter = 0;
      continue;
    }
    // EXPECT_EQ evaluates its arguments once, so the count goes up by one for each letter. In the
    // message after it, the increment would run only on a failure.
    EXPECT_EQ(ForegroundAt(image, column + i, row), letter++ < 2 ? kWhite : kLightGrey)
        << "'" << title << "' letter " << i + 1;
  }
}

// A section rule: a long run of dark grey rule characters.
int DarkGreyRuleCells(const ScreenImage& image, int row) {
  int cells = 0;
  for (int column = 1; column <= 80; ++column) {
    // Cells are counted wherever they are in the row, so a heading that interrupts the rule does
    // not spoil the count.
    if (CharAt(image, column, row) == kRule && ForegroundAt(image, column, row) == kDarkGrey) {
      ++cells;
    }
  }
  return cells;
}
// The least a row needs to pass as a rule. The longest heading with its two blanks takes 26 cells,
// which leaves ample room for 30 on a row of 80.
constexpr int kRuleCells = 30;

class FormScreen : public testing::TestWithParam<Form> {};

TEST_P(FormScreen, DrawsEveryFieldAsBracketsAroundARunOfColonsAsLongAsTheField) {
  const Form& form = GetParam();
  for (const Field& field : form.fields) {
    // Parentheses matter here: with braces, the width would be taken as a character and not as a
    // count. A width of 2 gives "[::]".
    const std::string area = "[" + std::string(field.width, ':') + "]";
    EXPECT_EQ(TextAt(*form.image, field.column - 1, field.row, field.width + 2), area)
        << "field at (" << field.column << "," << field.row << ")";
    for (int i = 0; i < field.width + 2; ++i) {
      EXPECT_EQ(ForegroundAt(*form.image, field.column - 1 + i, field.row), kDarkGrey)
          << "field at (" << field.column << "," << field.row << ") cell " << i;
    }
  }
}

TEST_P(FormScreen, PutsEachLabelJustLeftOfItsFieldInLabelColours) {
  const Form& form = GetParam();
  for (const Field& field : form.fields) {
    if (field.label.empty()) continue;
    // One column for the "[" and one for the blank before it: "Real Name:" has 10 characters and
    // its field is at column 16, so it starts at 16 - 2 - 10 = 4 and ends at 13.
    const int start = field.column - 2 - static_cast<int>(field.label.size());
    EXPECT_EQ(TextAt(*form.image, start, field.row, field.label.size() + 1), field.label + " ")
        << "field at (" << field.column << "," << field.row << ")";
    ExpectLabelColours(*form.image, start, field.row, field.label);
  }
}

TEST_P(FormScreen, PutsTheQuestionsOfContinuationLinesOnTheirRows) {
  const Form& form = GetParam();
  for (const RowLabel& label : form.row_labels) {
    const auto at = RowText(*form.image, label.row).find(label.label);
    // Must stop the test, as the position is turned into a column below.
    ASSERT_NE(at, std::string::npos) << label.label;
    // find() counts from 0 and columns from 1, hence the 1 added.
    ExpectLabelColours(*form.image, static_cast<int>(at) + 1, label.row, label.label);
  }
}

TEST_P(FormScreen, NamesTheDivisionOnRow1) {
  const Form& form = GetParam();
  // The row's blanks are not squeezed, so the two blanks inside "Artist  Division" must be on the
  // screen as well.
  EXPECT_NE(RowText(*form.image, 1).find(form.division), std::string::npos) << form.division;
}

TEST_P(FormScreen, DividesItsSectionsWithRulesAndHeadsRow10) {
  const Form& form = GetParam();
  EXPECT_GE(DarkGreyRuleCells(*form.image, 2), kRuleCells);
  EXPECT_GE(DarkGreyRuleCells(*form.image, 10), kRuleCells);
  if (form.rule_on_row_16) {
    EXPECT_GE(DarkGreyRuleCells(*form.image, 16), kRuleCells);
  }

  // The blanks around the heading are part of the search, so the rule may not touch the title.
  const auto at = RowText(*form.image, 10).find(" " + form.heading10 + " ");
  ASSERT_NE(at, std::string::npos) << form.heading10;
  // Adds 1 to turn the offset into a column and 1 to step over the leading blank: found at offset
  // 10, the title starts at column 12.
  ExpectTitleColours(*form.image, static_cast<int>(at) + 2, 10, form.heading10);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormScreen, testing::ValuesIn(Forms()),
                         [](const testing::TestParamInfo<Form>& param_info) {
                           // Names each test after its form, so a failure shows which screen is
                           // wrong; two forms may not share an identifier.
                           return std::string(param_info.param.identifier);
                         });

}  // namespace
