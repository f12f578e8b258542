// Whatever goes wrong with the disk while the program writes a report, the
// program ends with the status and messages it promises, leaves no partial
// report and no temporary file, and damages no earlier report; and nothing
// outside its directory is touched.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "divisions/application_record.h"
#include "output/testing/file_bytes.h"
#include "output/testing/last_screens.h"
#include "platform/headless/run.h"
#include "platform/headless/scratch_directory.h"
#include "resources/image_cells_for_test.h"
#include "resources/screens.h"
#include "shell/program.h"
#include "tests/robustness/testing/applicant_keys.h"
#include "tests/robustness/testing/report_shape.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// One answer for each field, in the order of the form. The second is the abbreviation, which has
// to agree with the report's name below.
const std::vector<std::string> kAnswers = {"Jane Q. Public",
                                           "AB",
                                           "Pixel Witch",
                                           "12 Elm Street",
                                           "Springfield/IL/62701/USA",
                                           "(217) 555-0101",
                                           "(217) 555-0102",
                                           "04/07/1975, 19",
                                           "Ann Able, Bob Baker",
                                           "Cy Cole",
                                           "The Pit",
                                           "Dark Side",
                                           "ACiD, iCE",
                                           "Fire Crew",
                                           "3 or 4",
                                           "2 RiPs",
                                           "1 VGA"};
// The cases put their files and links at this name, so it must be the one the program derives from
// the abbreviation and the division.
const std::string kReportName = "AB-ART.APP";

// Has the same abbreviation as the applicant, and so the same file name, but another real name, so
// that its bytes tell it from the new report.
std::string EarlierReport() {
  ApplicationRecord earlier;
  earlier.RealName = "An Earlier Applicant";
  earlier.Abbreviation = "AB";
  return ExpectedReport(earlier);
}

// Where one case runs: the program's directory, and a directory beside it
// whose contents nothing may change.
struct Scene {
  // Declared first because the two paths below are built from it, and therefore destroyed last.
  headless::ScratchDirectory root;
  fs::path work = root.path() / "work";
  fs::path elsewhere = root.path() / "elsewhere";
  bool mounted = false;

  Scene() {
    fs::create_directory(work);
    fs::create_directory(elsewhere);
  }
  ~Scene() {
    // This body runs before `root` is destroyed, so the file system is off the directory by then.
    // MNT_DETACH takes it away even while something still holds it open.
    if (mounted) ::umount2(work.c_str(), MNT_DETACH);
  }
  // Two copies would both unmount the same directory.
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A small tmpfs at `work`; the reason when this machine allows no mount.
  std::optional<std::string> Mount(const std::string& options) {
    if (::mount("tmpfs", work.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
      return "cannot mount a small file system here: " + std::string(std::strerror(errno));
    // Set only after a successful mount, so the destructor does not unmount what was not mounted.
    mounted = true;
    return std::nullopt;
  }
};

// Regular files, and what else stands in a directory by name and kind. A
// file far larger than any report (what fills a disk) by its size only.
Files Contents(const fs::path& directory) {
  constexpr std::uintmax_t kLargerThanAnyReport = 16 * 1024;
  Files files;
  // A directory that is gone counts as empty; iterating over it would throw.
  if (!fs::exists(directory)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // Links are asked about first: the tests below follow a link, and the size of a dangling one
    // cannot be read.
    if (entry.is_symlink())
      files[name] = "link to " + fs::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      files[name] = "directory";
    else if (entry.file_size() > kLargerThanAnyReport)
      files[name] = std::to_string(entry.file_size()) + " bytes";
    else
      files[name] = FileBytes(entry.path());
  }
  return files;
}

// Returns no reason to skip, which gives it the signature of `prepare` and lets the table name it
// directly.
std::optional<std::string> PutEarlierReport(Scene& scene) {
  std::ofstream(scene.work / kReportName, std::ios::binary) << EarlierReport();
  return std::nullopt;
}

// Fills the file system at `work` to the last byte.
void FillUp(const fs::path& work) {
  // Each block is flushed at once, so the full disk puts the stream into its error state and the
  // next write ends the loop. Call it only after Mount has succeeded: nothing else bounds the
  // loop.
  std::ofstream filler(work / "FILLER", std::ios::binary);
  const std::string block(512, 'f');
  while (filler.write(block.data(), block.size())) filler.flush();
}

// What the run leaves on the screen, which tells how far the program came.
enum class Screen { Credit, OpeningMessages, ClosingMessages, Form };
// Whether the new report must stand at its name, or the directory must be as it was.
enum class Report { Written, Unchanged };

struct FaultCase {
  // Also the name of the test, so it must be unique and made of letters, digits and underscores
  // only.
  const char* name;
  // Sets the scene before the program starts; a reason to skip the case.
  std::function<std::optional<std::string>(Scene&)> prepare;
  // The disk operations that are to fail, each with the error number it reports.
  std::vector<std::pair<pc::DiskOperation, int>> faults;
  // Done once the program has started, before its first key.
  std::function<void(Scene&)> whileRunning;
  int status;
  Screen screen;
  Report report;
};

// googletest finds this by its name and prints the case with it; otherwise it would show the bytes
// of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

// The stage of the failure decides the ending. A failed write ends the run with status 101 and the
// form still on the screen. A failure before it, at creating the file, leaves the opening
// messages, and one after it, at the flush, the close or the rename, leaves the closing messages.
// Both of these end with status 1, even where the fault carries 101, as in FlushFails.
const std::vector<FaultCase> kCases = {
    {"NothingFails", PutEarlierReport, {}, {}, 1, Screen::Credit, Report::Written},
    {"CreateFails",
     PutEarlierReport,
     {{pc::DiskOperation::Create, 5}},
     {},
     1,
     Screen::OpeningMessages,
     Report::Unchanged},
    {"WriteFails",
     PutEarlierReport,
     {{pc::DiskOperation::Write, 101}},
     {},
     101,
     Screen::Form,
     Report::Unchanged},
    {"FlushFails",
     PutEarlierReport,
     {{pc::DiskOperation::Commit, 101}},
     {},
     1,
     Screen::ClosingMessages,
     Report::Unchanged},
    {"CloseFails",
     PutEarlierReport,
     {{pc::DiskOperation::Close, 6}},
     {},
     1,
     Screen::ClosingMessages,
     Report::Unchanged},
    {"RenameFails",
     PutEarlierReport,
     {{pc::DiskOperation::Rename, 5}},
     {},
     1,
     Screen::ClosingMessages,
     Report::Unchanged},
    {"DiskFull",
     [](Scene& scene) -> std::optional<std::string> {
       // The mount comes first: it would hide a file put there earlier, and without it the filler
       // would go to the real disk.
       if (auto reason = scene.Mount("size=64k")) return reason;
       PutEarlierReport(scene);
       FillUp(scene.work);
       return std::nullopt;
     },
     {},
     {},
     101,
     Screen::Form,
     Report::Unchanged},
    {"NoRoomForAnotherFile",
     [](Scene& scene) -> std::optional<std::string> {
       // The directory and the earlier report take both of its inodes.
       if (auto reason = scene.Mount("size=64k,nr_inodes=2")) return reason;
       // With no inode left, the temporary file cannot be created, so the ending is that of
       // CreateFails.
       return PutEarlierReport(scene);
     },
     {},
     {},
     1,
     Screen::OpeningMessages,
     Report::Unchanged},
    {"LinkAtTheReportsName",
     [](Scene& scene) -> std::optional<std::string> {
       // The target lies outside the working directory, so a write through the link would show in
       // the comparison of `elsewhere`. The link itself is to be replaced by the report.
       std::ofstream(scene.elsewhere / "precious") << "not to be touched";
       fs::create_symlink(scene.elsewhere / "precious", scene.work / kReportName);
       return std::nullopt;
     },
     {},
     {},
     1,
     Screen::Credit,
     Report::Written},
    {"DanglingLinkAtTheReportsName",
     [](Scene& scene) -> std::optional<std::string> {
       // Opening this name for writing would follow the link and create `absent`; `elsewhere` must
       // stay empty.
       fs::create_symlink(scene.elsewhere / "absent", scene.work / kReportName);
       return std::nullopt;
     },
     {},
     {},
     1,
     Screen::Credit,
     Report::Written},
    {"LinkAtTheTemporaryName",
     [](Scene& scene) -> std::optional<std::string> {
       std::ofstream(scene.elsewhere / "precious") << "not to be touched";
       // The link is part of the contents taken before the run, so it must still be there
       // afterwards, and the program has to write under another temporary name.
       fs::create_symlink(scene.elsewhere / "precious", scene.work / "KES00000.$$$");
       return PutEarlierReport(scene);
     },
     {},
     {},
     1,
     Screen::Credit,
     Report::Written},
    // DOS will not rewrite a read-only file.
    {"ReadOnlyReport",
     [](Scene& scene) -> std::optional<std::string> {
       PutEarlierReport(scene);
       // A rename needs write permission on the directory only, not on the file it replaces, so
       // the program has to look at the mode of the report itself.
       fs::permissions(scene.work / kReportName, fs::perms::owner_read | fs::perms::group_read);
       return std::nullopt;
     },
     {},
     {},
     1,
     Screen::OpeningMessages,
     Report::Unchanged},
    {"DirectoryAtTheReportsName",
     [](Scene& scene) -> std::optional<std::string> {
       fs::create_directory(scene.work / kReportName);
       // A file inside makes the directory non-empty, and neither a rename nor rmdir can put such
       // a directory out of the way.
       std::ofstream(scene.work / kReportName / "inside") << "kept";
       return std::nullopt;
     },
     {},
     {},
     1,
     Screen::OpeningMessages,
     Report::Unchanged},
    // Whoever removes the directory takes its files with it; one made again
    // under the same name is another directory, and gets nothing either.
    {"WorkingDirectoryRemoved",
     [](Scene&) { return std::optional<std::string>(); },
     {},
     [](Scene& scene) {
       // No earlier report is put here, so the directory is empty before the run and the new one
       // must be empty after it.
       fs::remove_all(scene.work);
       fs::create_directory(scene.work);
     },
     1,
     Screen::OpeningMessages,
     Report::Unchanged},
};

class ReportFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ReportFault, KeepsItsPromises) {
  const FaultCase& c = GetParam();
  Scene scene;
  if (const auto reason = c.prepare(scene)) GTEST_SKIP() << *reason;
  // Taken after `prepare`, so that its links, filler and earlier report belong to the expected
  // state.
  const Files before = Contents(scene.work);
  const Files elsewhereBefore = Contents(scene.elsewhere);

  ApplicantKeys applicant;
  // The keys go on to the menu's Exit. Where a fault ends the program earlier, the rest of them
  // stay unread.
  applicant.Apply(Artist, kAnswers).Exit();
  headless::Options options;
  options.faults = c.faults;
  options.directory = scene.work;
  options.trace = false;
  const auto run = headless::Run(
      applicant.keys(),
      [&] {
        // Tested first because calling an empty std::function throws, and only one case sets it.
        if (c.whileRunning) c.whileRunning(scene);
        RunProgram();
      },
      options);

  // Fatal, because the status and the screen checked below mean something only if the program
  // ended by itself.
  ASSERT_EQ(run.outcome, headless::Outcome::Exited);
  EXPECT_EQ(run.status, c.status);
  switch (c.screen) {
    case Screen::Credit:
      EXPECT_EQ(ScreenLines(run.screen), std::vector<std::string>{kCredit});
      break;
    case Screen::OpeningMessages:
      EXPECT_EQ(ScreenLines(run.screen), kOpeningMessages);
      break;
    case Screen::ClosingMessages:
      EXPECT_EQ(ScreenLines(run.screen), kClosingMessages);
      break;
    case Screen::Form:
      // Only the top row is compared, as the rows below it hold the answers typed into the form.
      EXPECT_EQ(headless::RowText(run.screen, 1), RowText(ArtData, 1));
      break;
  }

  // The expected state differs from the earlier one by the report at most. Comparing whole maps
  // therefore also finds a temporary file left behind or a neighbour changed.
  Files expected = before;
  if (c.report == Report::Written) expected[kReportName] = ExpectedReport(applicant.record());
  EXPECT_EQ(Contents(scene.work), expected);
  EXPECT_EQ(Contents(scene.elsewhere), elsewhereBefore);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReportFault, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
