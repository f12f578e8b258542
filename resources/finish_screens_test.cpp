/*
 * Checks the cells of two finish screens: the wording that must stand there and the blank slots
 * kept for a file name. Columns and rows both count from 1, on a screen of 80 by 25. The
 * parameterised tests run on both screens and take their row numbers from a FinishScreen record,
 * while the plain tests at the end pin the wording and columns of one screen each.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/image_cells_for_test.h"
#include "resources/screens.h"
#include "resources/tables.h"

namespace {

constexpr std::uint8_t kSpace = 0x20;
const std::string kWrittenTo = "Your Application has been written to the file:";

// Rows `first` to `last` joined by blanks, runs of blanks squeezed, so that a
// sentence can be found across line breaks.
std::string Prose(const ScreenImage& image, int first, int last) {
  std::string prose;
  for (int row = first; row <= last; ++row) {
    for (const char c : RowText(image, row) + " ") {
      // Drops a blank at the very start or after another blank, so rows "  three or  " and " more"
      // become "three or more ", with one blank left at the end.
      if (c == ' ' && (prose.empty() || prose.back() == ' ')) continue;
      prose += c;
    }
  }
  return prose;
}

void ExpectBlank(const ScreenImage& image, int column, int row, int length) {
  for (int i = 0; i < length; ++i) {
    EXPECT_EQ(CharAt(image, column + i, row), kSpace) << "(" << column + i << "," << row << ")";
    // The high four bits of an attribute hold the background, which would show even behind a
    // space. The foreground is not checked, since a space shows none of it.
    EXPECT_EQ(AttrAt(image, column + i, row) >> 4, 0) << "(" << column + i << "," << row << ")";
  }
}

// The longest name written there: a two-letter abbreviation and the longest suffix.
constexpr int kLongestFileName = 12;  // XY-MUSIC.APP, XY-MUSIC.ZIP

struct FinishScreen {
  const char* identifier;
  const ScreenImage* image;
  // The rows after this one, down to 25, must be blank.
  int last_box_row;
  int first_request_row, last_request_row;
};

class FinishScreenTest : public testing::TestWithParam<FinishScreen> {};

TEST_P(FinishScreenTest, Row3SentenceEndsAtColumn56BeforeTheBlankFileNameSlot) {
  const ScreenImage& image = *GetParam().image;
  // The sentence has 46 characters, so it starts at 56 - 46 + 1 = 11.
  const int start = 56 - static_cast<int>(kWrittenTo.size()) + 1;
  EXPECT_EQ(TextAt(image, start, 3, kWrittenTo.size()), kWrittenTo);
  // Column 57 is the separating blank; a name of 12 characters then fills columns 58 to 69.
  ExpectBlank(image, 57, 3, 1 + kLongestFileName);
}

TEST_P(FinishScreenTest, NamesTheHeadquartersBoardAndItsNumberInTheRequest) {
  const FinishScreen& screen = GetParam();
  const std::string request =
      Prose(*screen.image, screen.first_request_row, screen.last_request_row);
  EXPECT_NE(request.find(HeadquartersBoard), std::string::npos) << request;
  EXPECT_NE(request.find(HeadquartersNumber), std::string::npos) << request;
}

TEST_P(FinishScreenTest, LeavesEveryRowBelowTheBoxBlankForTheContinuePrompt) {
  const FinishScreen& screen = GetParam();
  for (int row = screen.last_box_row + 1; row <= 25; ++row) ExpectBlank(*screen.image, 1, row, 80);
}

INSTANTIATE_TEST_SUITE_P(Screens, FinishScreenTest,
                         testing::Values(FinishScreen{"FNSHDATA", &FNSHDATA, 12, 7, 10},
                                         FinishScreen{"commfnsh", &commfnsh, 11, 5, 8}),
                         [](const testing::TestParamInfo<FinishScreen>& param_info) {
                           // The identifier becomes part of the test's name, so it must be unique
                           // and hold only letters, digits and underscores.
                           return std::string(param_info.param.identifier);
                         });

// "should be:" ends at column 64, its ':' there, so that a blank at column 65
// separates it from the packet name written from column 66.
TEST(PacketFinishScreen, Row6EndsWithShouldBeAtColumn64BeforeTheBlankPacketNameSlot) {
  EXPECT_EQ(TextAt(FNSHDATA, 55, 6, 10), "should be:");
  ExpectBlank(FNSHDATA, 65, 6, 1 + kLongestFileName);
}

TEST(PacketFinishScreen, AsksForThreeOrMoreWorksAndPromisesAnAnswerWithin2Weeks) {
  EXPECT_NE(Prose(FNSHDATA, 5, 6).find("three or more"), std::string::npos)
      << Prose(FNSHDATA, 5, 6);
  EXPECT_NE(Prose(FNSHDATA, 7, 10).find("2 weeks"), std::string::npos) << Prose(FNSHDATA, 7, 10);
}

TEST(PlainFinishScreen, AsksForTheUploadThroughTheApplicantLogon) {
  EXPECT_NE(Prose(commfnsh, 5, 8).find("applicant logon"), std::string::npos)
      << Prose(commfnsh, 5, 8);
}

}  // namespace
