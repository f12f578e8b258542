#include "shell/division_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "display/testing/video_checks.h"
#include "entry/entry_state.h"
#include "menu/main_menu.h"
#include "output/testing/report_fixtures.h"
#include "output/testing/report_text.h"
#include "platform/headless/run.h"
#include "resources/screens.h"
#include "shell/program.h"

namespace {

using headless::Timeline;
using Files = std::map<std::string, std::string>;

struct FormCase {
  Division division;
  std::string reportName;
  std::string packetName;  // empty for the plain closing screen
  const ScreenImage* finishImage;
};

// GoogleTest finds this overload by argument lookup and names a failing case by its report.
void PrintTo(const FormCase& c, std::ostream* out) {
  *out << c.reportName;
}

// Must stay in the order of the Division values from 1, because FormOf indexes it by value.
const std::vector<FormCase> kForms = {
    {Artist, "JQ-ART.APP", "JQ-ART.ZIP", &FNSHDATA},
    {Coders, "JQ-CODE.APP", "JQ-CODE.ZIP", &FNSHDATA},
    {Music, "JQ-MUSIC.APP", "JQ-MUSIC.ZIP", &FNSHDATA},
    {Lit, "JQ-LIT.APP", "JQ-LIT.ZIP", &FNSHDATA},
    {Distribution, "JQ-DISTR.APP", "", &commfnsh},
    {Courier, "JQ-COUR.APP", "", &commfnsh},
};

const FormCase& FormOf(Division division) {
  return kForms[division - 1];
}

// Every answer typed and ended with Enter.
Timeline& TypeAnswers(Timeline& keys, const FormCase& form) {
  for (const std::string& answer : ReportFixtureAnswers(form.division)) keys.Text(answer).Enter();
  return keys;
}

// Byte offset of a cell's character, with its attribute one byte later: column 58, row 3 gives (2
// * 80 + 57) * 2 = 434, so the attribute is at 435.
std::size_t Cell(int column, int row) {
  return static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
}

std::string TextAt(const pc::Frame& frame, int column, int row, std::size_t length) {
  return headless::RowText(frame, row).substr(static_cast<std::size_t>(column - 1), length);
}

// Cells written over an image.
struct Written {
  int column, row;
  std::size_t length;
  bool Covers(int c, int r) const {
    // The end is exclusive: an 11-character name at column 58 covers columns 58 to 68.
    return r == row && c >= column && c < column + static_cast<int>(length);
  }
};

// The characters of rows first..last as `image` has them, except the
// `written` cells.
testing::AssertionResult RowsShow(const pc::Frame& frame, const ScreenImage& image, int first,
                                  int last, const std::vector<Written>& written = {}) {
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool skipped = false;
      for (const Written& cells : written) skipped = skipped || cells.Covers(column, row);
      if (skipped) continue;
      // Only the character byte is compared, so a changed colour does not fail the check.
      if (frame.text[Cell(column, row)] != image[Cell(column, row)])
        return testing::AssertionFailure() << "cell " << column << "," << row;
    }
  }
  return testing::AssertionSuccess();
}

class DivisionForm : public testing::TestWithParam<FormCase> {};

// Typed through with no key left for the continue prompt, the run ends on
// the closing screen.
TEST_P(DivisionForm, TypedThroughWritesTheReportAndNamesItOnTheClosingScreen) {
  const FormCase& form = GetParam();
  Timeline keys;
  const auto run = headless::Run(TypeAnswers(keys, form), [&] { RunDivision(form.division); });
  ASSERT_EQ(run.outcome, headless::Outcome::OutOfKeys);
  // Comparing the whole map also shows that no other file was written: a packet name appears on
  // the screen, but no packet file among the results.
  EXPECT_EQ(run.files, (Files{{form.reportName, ReportFixture(ReportFixtureFile(form.division))}}));

  EXPECT_EQ(TextAt(run.screen, 58, 3, form.reportName.size()), form.reportName);
  // The low nibble is the foreground, and 15 is bright white.
  EXPECT_EQ(run.screen.text[Cell(58, 3) + 1] & 0x0F, 15);
  // The names drawn over the image have to be left out of the comparison with it below.
  std::vector<Written> names = {{58, 3, form.reportName.size()}};
  if (!form.packetName.empty()) {
    EXPECT_EQ(TextAt(run.screen, 66, 6, form.packetName.size()), form.packetName);
    EXPECT_EQ(run.screen.text[Cell(66, 6) + 1] & 0x0F, 15);
    EXPECT_EQ(Application.FileName, form.packetName);
    names.push_back({66, 6, form.packetName.size()});
  }
  EXPECT_TRUE(RowsShow(run.screen, *form.finishImage, 1, 12, names));
}

// The division number becomes the test name's suffix, because report names hold characters that
// GoogleTest does not allow there.
INSTANTIATE_TEST_SUITE_P(Divisions, DivisionForm, testing::ValuesIn(kForms),
                         [](const auto& param) { return std::to_string(param.param.division); });

TEST(DivisionFormEnd, OnVgaTheMainMenuComesBack) {
  Timeline keys;
  // The extra key answers the continue prompt; without it the run would end there and never
  // return.
  TypeAnswers(keys, FormOf(Artist)).Key('x');
  const auto run = headless::Run(keys, [] { RunDivision(Artist); });
  ASSERT_EQ(run.outcome, headless::Outcome::Returned);
  EXPECT_TRUE(RowsShow(run.screen, mainmenu, 1, 12));
  // The image itself is blank in these five cells, so the text shows that the menu came back
  // through ShowScreen and not as a bare copy. It is also why the row comparison stops at 12.
  EXPECT_EQ(TextAt(run.screen, 59, 13, 5), "v1.oo");
}

TEST(DivisionFormEnd, WithoutEgaOrVgaTheClosingScreenStays) {
  Timeline keys;
  TypeAnswers(keys, FormOf(Courier)).Key('x');
  headless::Options cga;
  cga.adapter = pc::Adapter::Cga;
  const auto run = headless::Run(
      keys, [] { RunDivision(Courier); }, cga);
  ASSERT_EQ(run.outcome, headless::Outcome::Returned);
  // Courier has no packet, so the report name is the only text to leave out.
  EXPECT_TRUE(RowsShow(run.screen, commfnsh, 1, 12, {{58, 3, 11}}));
  EXPECT_EQ(TextAt(run.screen, 58, 3, 11), "JQ-COUR.APP");
}

TEST(DivisionFormRecord, EnterOnEveryArtistFieldGivesTheEmptyReport) {
  Timeline keys;
  // One Enter for each of the 17 Artist fields. The abbreviation stays empty, so the report name
  // begins with its hyphen.
  for (int field = 0; field < 17; ++field) keys.Enter();
  const auto run = headless::Run(keys, [] { RunDivision(Artist); });
  EXPECT_EQ(run.files, (Files{{"-ART.APP", ReportFixture("artist-empty.txt")}}));
}

TEST(DivisionFormRecord, EscapeLeavesTheFieldEmptyAndTheFormGoesOn) {
  Timeline keys;
  keys.Text("Jane").Escape();
  // Escape has already finished the first field, so 16 Enters remain. One more would answer the
  // continue prompt instead.
  for (int field = 1; field < 17; ++field) keys.Enter();
  const auto run = headless::Run(keys, [] { RunDivision(Artist); });
  EXPECT_EQ(run.files, (Files{{"-ART.APP", ReportFixture("artist-empty.txt")}}));
}

TEST(DivisionFormRecord, AbbreviationIsMadeFitForTheReportAndPacketNames) {
  Timeline keys;
  // The abbreviation is the second field. Its colon becomes an underscore in the file names, while
  // the report keeps the answer as typed.
  keys.Enter().Text("A:").Enter();
  for (int field = 2; field < 17; ++field) keys.Enter();
  const auto run = headless::Run(keys, [] { RunDivision(Artist); });
  // Checked first because at() below throws when the report is missing.
  ASSERT_EQ(run.files.count("A_-ART.APP"), 1u);
  EXPECT_NE(run.files.at("A_-ART.APP").find("\r\nTwo Digit Abbreviation: A:\r\n"),
            std::string::npos);
  EXPECT_EQ(TextAt(run.screen, 58, 3, 10), "A_-ART.APP");
  EXPECT_EQ(TextAt(run.screen, 66, 6, 10), "A_-ART.ZIP");
}

// The record is never cleared: the Lit form leaves the Distribution answers
// in the slots it does not ask for, and its report does not print them.
TEST(DivisionFormRecord, LitAfterDistributionKeepsButDoesNotPrintTheOtherAnswers) {
  Timeline keys;
  // Both forms read from one timeline, so each needs its own key for the continue prompt, or the
  // second form's first answer would lose a character.
  TypeAnswers(keys, FormOf(Distribution)).Key('x');
  TypeAnswers(keys, FormOf(Lit)).Key('x');
  const auto run = headless::Run(keys, [] {
    RunDivision(Distribution);
    RunDivision(Lit);
  });
  ASSERT_EQ(run.outcome, headless::Outcome::Returned);
  EXPECT_EQ(run.files.at("JQ-LIT.APP"), ReportFixture("lit.txt"));
  EXPECT_EQ(Application.Answer10, "Sysop Sam");
  EXPECT_EQ(Application.Answer11, "Sysop Sue");
  EXPECT_EQ(Application.Answer12, "Open 24 hours");
}

// Whole program: the menu picks Coders (one down), the form is typed
// through and a key leaves the closing screen.
Timeline CodersFromTheMenu() {
  Timeline keys;
  // The menu starts on entry 1, so one Down reaches entry 2, whose label is on row 2 + 14 = 16.
  keys.Down().Enter();
  TypeAnswers(keys, FormOf(Coders)).Key('x');
  return keys;
}

headless::Options On(pc::Adapter adapter) {
  headless::Options options;
  options.adapter = adapter;
  return options;
}

// Whether the menu highlight was drawn on `row` after the last mode reset.
bool HighlightDrawnOnRowSinceLastReset(const pc::Trace& trace, int row) {
  bool drawn = false;
  for (const pc::TraceEvent& event : trace) {
    // A reset discards what was drawn before it, so only later writes count.
    if (event.kind == pc::TraceEvent::Kind::ModeReset) drawn = false;
    // The value is a byte offset into text memory: 2454 is cell 1227, which is row 16, column 28.
    const auto cell = static_cast<int>(event.value / 2);
    // A length of 2 is a single cell written on its own, so longer copies are not taken for the
    // highlight; columns 28 to 53 are the label's 26 cells.
    if (event.kind == pc::TraceEvent::Kind::TextWrite && event.length == 2 &&
        cell / 80 + 1 == row && cell % 80 + 1 >= 28 && cell % 80 + 1 <= 53)
      drawn = true;
  }
  return drawn;
}

TEST(DivisionFormInProgram, OnVgaTheMenuFadesBackInOnTheSameEntry) {
  const auto run = headless::Run(
      CodersFromTheMenu(), [] { RunProgram(); }, On(pc::Adapter::Vga));
  ASSERT_EQ(run.outcome, headless::Outcome::OutOfKeys);
  EXPECT_EQ(run.files.count("JQ-CODE.APP"), 1u);
  // StartUp sets Selection to 1 only once, before the menu loop, so the choice survives the form.
  EXPECT_EQ(Selection, 2);
  EXPECT_TRUE(RowsShow(run.screen, mainmenu, 1, 12));
  EXPECT_EQ(TextAt(run.screen, 59, 13, 5), "v1.oo");
  // Equal colours show that the fade ran to its end and not just that it started.
  EXPECT_EQ(run.screen.dac, video_checks::ScreenPaletteDac());
  EXPECT_TRUE(HighlightDrawnOnRowSinceLastReset(run.trace, 16));
}

TEST(DivisionFormInProgram, OnCgaTheClosingScreenStaysUntilAMenuKeyRedraws) {
  const auto stays = headless::Run(
      CodersFromTheMenu(), [] { RunProgram(); }, On(pc::Adapter::Cga));
  ASSERT_EQ(stays.outcome, headless::Outcome::OutOfKeys);
  EXPECT_TRUE(RowsShow(stays.screen, FNSHDATA, 1, 12, {{58, 3, 11}, {66, 6, 11}}));
  EXPECT_EQ(TextAt(stays.screen, 66, 6, 11), "JQ-CODE.ZIP");
  EXPECT_TRUE(HighlightDrawnOnRowSinceLastReset(stays.trace, 16));

  // The script's own last key left the closing screen; this second one reaches the menu, which
  // redraws without moving the selection.
  Timeline keys = CodersFromTheMenu();
  keys.Key('x');
  const auto redrawn = headless::Run(
      keys, [] { RunProgram(); }, On(pc::Adapter::Cga));
  ASSERT_EQ(redrawn.outcome, headless::Outcome::OutOfKeys);
  EXPECT_TRUE(RowsShow(redrawn.screen, mainmenu, 1, 12));
  EXPECT_EQ(Selection, 2);
}

TEST(DivisionFormInProgram, CursorShowsWhileEditingOnlyOnEgaOrVga) {
  // StartUp saves a cursor shape that is already hidden, so ShowCursor alone cannot reveal it. On
  // CGA and MDA it therefore stays hidden even while a field is edited.
  const struct {
    pc::Adapter adapter;
    bool visible;
  } cases[] = {{pc::Adapter::Vga, true},
               {pc::Adapter::Ega, true},
               {pc::Adapter::Cga, false},
               {pc::Adapter::Mda, false}};
  for (const auto& c : cases) {
    const auto run = headless::Run(
        Timeline().Enter().Text("ab"), [] { RunProgram(); }, On(c.adapter));
    ASSERT_EQ(run.outcome, headless::Outcome::OutOfKeys);
    EXPECT_EQ(TextAt(run.screen, 16, 3, 3), "ab ");
    EXPECT_EQ(run.screen.cursorVisible, c.visible) << pc::AdapterName(c.adapter);
  }
}

}  // namespace
