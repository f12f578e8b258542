#include "output/report_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "display/console.h"
#include "entry/entry_state.h"
#include "output/testing/file_bytes.h"
#include "output/testing/last_screens.h"
#include "output/testing/report_text.h"
#include "platform/headless/run.h"
#include "platform/headless/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

class ReportWriter : public testing::Test {
 protected:
  // A record of `division` with nothing answered but the abbreviation.
  static ApplicationRecord Record(Division division, std::string_view abbreviation = "") {
    ApplicationRecord record;
    record.Division = division;
    record.Abbreviation = abbreviation;
    return record;
  }

  // Writes the report of `record` in white on black, as the forms leave
  // the colours; `first` runs in the program just before.
  static headless::Result Write(const ApplicationRecord& record,
                                const headless::Options& options = {},
                                const std::function<void()>& first = {}) {
    return headless::Run(
        headless::Timeline(),
        [&] {
          Application = record;
          if (first) first();
          // EndWithFileError sets only the foreground, so the black background set here is part of
          // the 0x86 that the failure tests expect.
          SetBackground(0);
          SetForeground(15);
          WriteApplicationFile(Application);
        },
        options);
  }
};

headless::Options In(const fs::path& directory,
                     std::vector<std::pair<pc::DiskOperation, int>> faults = {}) {
  headless::Options options;
  options.directory = directory;
  options.faults = std::move(faults);
  return options;
}

// Counts line ends, so text after the last CR LF is not counted: "a\r\nb" gives 1. Bare line feeds
// are not seen, which lets the division test find them by counting line feeds separately.
int LineCount(const std::string& bytes) {
  int lines = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2))
    ++lines;
  return lines;
}

TEST_F(ReportWriter, EmptyArtistRecordGivesLabelsWithTheirBlankAndNothingAfter) {
  const auto run = Write(Record(Artist));
  ASSERT_EQ(run.outcome, headless::Outcome::Returned);
  const std::string expected = ReportFixture("artist-empty.txt");
  EXPECT_EQ(run.files, (Files{{"-ART.APP", expected}}));
  EXPECT_EQ(LineCount(expected), 31);
  EXPECT_EQ(Application.FileSuffix, "-ART.APP");
  EXPECT_EQ(Application.FileName, "-ART.APP");
}

struct DivisionReport {
  Division division;
  std::string fileName;
  std::string firstLine;
  // For Artist, 2 lines of title and blank, 9 of general information with its heading, 7 of
  // references, 7 of its own block and 6 of footer make 31. Distribution has no references but 17
  // lines in its block: 2 + 9 + 17 + 6 = 34.
  int lines;
};

void PrintTo(const DivisionReport& c, std::ostream* out) {
  *out << c.fileName;
}

class ReportOfDivision : public ReportWriter, public testing::WithParamInterface<DivisionReport> {};

TEST_P(ReportOfDivision, IsNamedTitledAndHasItsLines) {
  const DivisionReport& expected = GetParam();
  const auto run = Write(Record(expected.division, "AB"));
  ASSERT_EQ(run.files.size(), 1u);
  const auto& [name, bytes] = *run.files.begin();
  EXPECT_EQ(name, expected.fileName);
  EXPECT_EQ(Application.FileName, expected.fileName);
  EXPECT_TRUE(bytes.starts_with(expected.firstLine + "\r\n"));
  EXPECT_TRUE(bytes.ends_with(std::string(74, '\xC4') + "\r\n"));
  EXPECT_EQ(LineCount(bytes), expected.lines);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), expected.lines) << "a bare line feed";
}

// The number of the division serves as the test name, since GoogleTest does not take the hyphen
// and dot of the file names.
INSTANTIATE_TEST_SUITE_P(
    Divisions, ReportOfDivision,
    testing::Values(
        DivisionReport{Artist, "AB-ART.APP",
                       "The kESTRiON Application System v1.oo - Artist Division Application", 31},
        DivisionReport{Coders, "AB-CODE.APP",
                       "The kESTRiON Application System v1.oo - Coders Division Application", 32},
        DivisionReport{Music, "AB-MUSIC.APP",
                       "The kESTRiON Application System v1.oo - Music Division Application", 32},
        DivisionReport{Lit, "AB-LIT.APP",
                       "The kESTRiON Application System v1.oo - Lit Division Application", 31},
        DivisionReport{Distribution, "AB-DISTR.APP",
                       "The kESTRiON Application System v1.oo - kESTRiON Distribution Application",
                       34},
        DivisionReport{Courier, "AB-COUR.APP",
                       "The kESTRiON Application System v1.oo - kESTRiON Courier Application", 34}),
    [](const auto& param) { return std::to_string(param.param.division); });

TEST_F(ReportWriter, CharactersNoFileNameTakesBecomeUnderscoresInTheNameOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A:", "A_"}, {"\\/", "__"}, {"*?", "__"}, {"\"<", "__"}, {">|", "__"}, {"a.", "a."}};
  for (const auto& [abbreviation, inName] : cases) {
    const auto run = Write(Record(Artist, abbreviation));
    ASSERT_EQ(run.files.size(), 1u) << abbreviation;
    EXPECT_EQ(run.files.begin()->first, inName + "-ART.APP");
    EXPECT_EQ(Application.FileName, inName + "-ART.APP");
    EXPECT_NE(
        run.files.begin()->second.find("\r\nTwo Digit Abbreviation: " + abbreviation + "\r\n"),
        std::string::npos)
        << abbreviation;
  }
}

TEST_F(ReportWriter, ReplacesAnEarlierReportOfTheSameName) {
  const headless::ScratchDirectory directory;
  PutFile(directory.path() / "AB-ART.APP", "earlier report");
  const auto run = Write(Record(Artist, "AB"), In(directory.path()));
  ASSERT_EQ(run.outcome, headless::Outcome::Returned);
  ASSERT_EQ(run.files.size(), 1u);
  EXPECT_EQ(LineCount(run.files.at("AB-ART.APP")), 31);
}

TEST_F(ReportWriter, ReplacesALinkAtTheReportsNameWithoutWritingThroughIt) {
  const headless::ScratchDirectory directory;
  const headless::ScratchDirectory elsewhere;
  PutFile(elsewhere.path() / "precious", "not to be touched");
  fs::create_symlink(elsewhere.path() / "precious", directory.path() / "AB-ART.APP");
  const auto run = Write(Record(Artist, "AB"), In(directory.path()));
  ASSERT_EQ(run.outcome, headless::Outcome::Returned);
  EXPECT_EQ(FileBytes(elsewhere.path() / "precious"), "not to be touched");
  // is_symlink looks at the name itself and does not follow it, so the report must have taken the
  // link's place as a file of its own.
  EXPECT_FALSE(fs::is_symlink(directory.path() / "AB-ART.APP"));
  EXPECT_EQ(LineCount(FileBytes(directory.path() / "AB-ART.APP")), 31);
}

// A screen cell is two bytes, the character and then its attribute. Column and row count from 1:
// column 1 of row 1 is at index 1, column 1 of row 2 at 2 * kColumns + 1.
std::uint8_t AttributeAt(const pc::Frame& frame, int column, int row) {
  return frame.text[static_cast<std::size_t>(((row - 1) * pc::kColumns + column - 1) * 2 + 1)];
}

struct FailureCase {
  const char* name;
  pc::DiskOperation operation;
  int dosError;
  // A failed write ends with the error code itself, 101; the failures that WriteApplicationFile
  // reports on the screen end with 1.
  int status;
  std::vector<std::string> messages;  // empty: the screen is left as it was
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class FailedReport : public ReportWriter, public testing::WithParamInterface<FailureCase> {};

// Whatever fails, no partial report and no temporary file stays behind, and
// an earlier report of the same name is left as it was.
TEST_P(FailedReport, EndsTheProcessAndLeavesTheEarlierReport) {
  const FailureCase& c = GetParam();
  const headless::ScratchDirectory directory;
  PutFile(directory.path() / "AB-ART.APP", "earlier report");
  const auto run = Write(Record(Artist, "AB"), In(directory.path(), {{c.operation, c.dosError}}));
  ASSERT_EQ(run.outcome, headless::Outcome::Exited);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.files, (Files{{"AB-ART.APP", "earlier report"}}));
  EXPECT_EQ(ScreenLines(run.screen), c.messages);
  // The write failure has no messages, so this loop then checks nothing. In 0x86, 0x80 is the
  // blinking bit, the background is 0 for black, and 6 is brown.
  for (int row = 1; row <= static_cast<int>(c.messages.size()); ++row)
    EXPECT_EQ(AttributeAt(run.screen, 1, row), 0x86) << "blinking brown on black, row " << row;
}

// Commit, Close and Rename show the closing messages, so their failures reach WriteApplicationFile
// through FinishReportFile.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedReport,
    testing::Values(FailureCase{"Create", pc::DiskOperation::Create, 5, 1, kOpeningMessages},
                    FailureCase{"Write", pc::DiskOperation::Write, 101, 101, {}},
                    FailureCase{"Commit", pc::DiskOperation::Commit, 101, 1, kClosingMessages},
                    FailureCase{"Close", pc::DiskOperation::Close, 6, 1, kClosingMessages},
                    FailureCase{"Rename", pc::DiskOperation::Rename, 5, 1, kClosingMessages}),
    [](const auto& param) { return std::string(param.param.name); });

// The directory goes away under the running program; a directory of the
// same name put in its place is another one, and gets nothing either.
TEST_F(ReportWriter, WorkingDirectoryRemovedMeansTheFileCannotBeCreated) {
  const headless::ScratchDirectory directory;
  const fs::path working = directory.path() / "work";
  fs::create_directory(working);
  // The swap runs inside the program, after it has started in the first directory; made before
  // Write, it would only give the run a new directory to work in.
  const auto run = Write(Record(Artist, "AB"), In(working), [&] {
    fs::remove(working);
    fs::create_directory(working);
  });
  ASSERT_EQ(run.outcome, headless::Outcome::Exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ScreenLines(run.screen), kOpeningMessages);
  EXPECT_TRUE(run.files.empty());
}

// A file size limit makes the disk fill up part way through the report.
TEST_F(ReportWriter, DiskFullingUpMidReportLeavesNoPartialFile) {
  const headless::ScratchDirectory directory;
  PutFile(directory.path() / "AB-ART.APP", "earlier report");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
  // write fail with an error.
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  const auto run = Write(Record(Artist, "AB"), In(directory.path()), [&] {
    rlimit small = saved;
    // Too small for a report: its two footer rules and three headings alone take 2 * 74 + 44 + 46
    // + 46 = 284 characters. Only the soft limit is lowered, since a process without privileges
    // cannot raise its hard limit again.
    small.rlim_cur = 300;
    ::setrlimit(RLIMIT_FSIZE, &small);
  });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);
  // Checked after the limit and the handler are restored, because a failed ASSERT leaves the test
  // at once and would keep the limit on the tests that follow.
  ASSERT_EQ(run.outcome, headless::Outcome::Exited);
  EXPECT_EQ(run.status, 101);
  EXPECT_EQ(run.files, (Files{{"AB-ART.APP", "earlier report"}}));
}

}  // namespace
