// A report in writing, through the real program under a pseudo-terminal:
// whatever ends the program as it writes one (a signal just after the last
// Enter, a file-size limit, a full disk), the report is whole at its name or
// the earlier one is there as it was, no temporary file stays, and the
// terminal comes back, with a line telling of a report not written. A
// read-only report is not replaced; a replaced one keeps its mode.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "divisions/divisions.h"
#include "output/testing/file_bytes.h"
#include "output/testing/last_screens.h"
#include "platform/headless/scratch_directory.h"
#include "platform/terminal/testing/pty_checks.h"
#include "platform/terminal/testing/pty_session.h"
#include "resources/screens.h"
#include "tests/robustness/testing/applicant_keys.h"
#include "tests/robustness/testing/report_shape.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using terminal::ExpectGivenBack;
using terminal::PtySession;
using terminal::Shows;
using terminal::TerminalModel;
using Files = std::map<std::string, std::string>;

constexpr milliseconds kLimit{60'000};
// Follows from answer 2, set in Answers, and the Artist division; the three must change together.
const std::string kReportName = "AB-ART.APP";
// Must occur only once in what is typed, since it is searched for both in the keys and on the
// screen. The other answers are "AB" or begin with "Answer".
const std::string kLastAnswer = "7 VGAs a month";

// An answer for every field of the Artist form, as long as the field takes
// up to `longest` characters, the last one easy to find on the screen.
std::vector<std::string> Answers(std::size_t longest) {
  std::vector<std::string> answers;
  const std::vector<Question> fields = QuestionsOf(Artist);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // With `longest` 20, field 1 starts as "Answer 1 ", 9 characters. The letter added at each
    // length is that length counted from 'a', so j to t follow and fill it to 20.
    std::string answer = "Answer " + std::to_string(i + 1) + " ";
    while (answer.size() < longest) answer += static_cast<char>('a' + answer.size() % 26);
    // The text already has at least `longest` characters, so this only shortens it, to the field's
    // width where that is smaller.
    answer.resize(std::min(longest, static_cast<std::size_t>(fields[i].width)));
    answers.push_back(answer);
  }
  // The abbreviation and the last answer are put in afterwards, over the generated ones.
  answers[1] = "AB";
  answers.back() = kLastAnswer;
  return answers;
}

ApplicantKeys Applicant(std::size_t longest) {
  ApplicantKeys applicant;
  applicant.Apply(Artist, Answers(longest)).Exit();
  return applicant;
}

// Shares the abbreviation with the applicant, so that it occupies the name the new report wants,
// while its real name makes the two distinguishable.
std::string EarlierReport() {
  ApplicationRecord earlier;
  earlier.RealName = "An Earlier Applicant";
  earlier.Abbreviation = "AB";
  return ExpectedReport(earlier);
}

// Every name in `directory` with what it holds (regular files) or what it is.
Files Contents(const fs::path& directory) {
  Files files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // The link test is needed because is_regular_file follows links. The 16 KiB disk's filler is
    // below the size bound and so is compared byte for byte.
    files[name] = entry.is_regular_file() && !entry.is_symlink() && entry.file_size() < 65536
                      ? FileBytes(entry.path())
                      : "not a report";
  }
  return files;
}

PtySession::Options In(const fs::path& directory) {
  return {.program = KESTRION_BINARY,
          .arguments = {},
          .columns = 80,
          .rows = 25,
          .directory = directory,
          .environment = {"TERM=xterm-256color", "COLORTERM="}};
}

// Rows of the terminal model count from 0, unlike those of the screen images, which count from 1.
bool ShowsOnSomeRow(const TerminalModel& screen, const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Types the whole application but its last Enter, and waits until the
// program has taken every key of it.
void TypeAllButTheLastEnter(PtySession& session, const ApplicantKeys& applicant) {
  // A failed ASSERT returns from this helper only, so the caller has to ask HasFatalFailure before
  // it goes on.
  ASSERT_TRUE(session.WaitUntil([](const TerminalModel& s) { return Shows(s, mainmenu); }, kLimit));
  const std::string& typed = applicant.typed();
  // The keys after the last answer are its Enter and the way to Exit. Cutting here holds all of
  // them back, and the caller sends the Enter alone.
  const std::size_t lastEnter = typed.rfind(kLastAnswer) + kLastAnswer.size();
  session.Type(typed.substr(0, lastEnter));
  ASSERT_TRUE(session.WaitUntil(
      [](const TerminalModel& s) { return ShowsOnSomeRow(s, kLastAnswer); }, kLimit));
  // Reads what output still follows, so that the program is at rest when the caller starts to
  // measure its delay.
  session.Pump(milliseconds(50));
}

void Pause(std::chrono::microseconds delay) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
  // The nanoseconds of a timespec must stay below one thousand million, so whole seconds are split
  // off: 3000 microseconds become 0 seconds and 3,000,000 nanoseconds.
  const timespec span{static_cast<time_t>(seconds.count()),
                      static_cast<long>((delay - seconds).count() * 1000)};
  clock_nanosleep(CLOCK_MONOTONIC, 0, &span, nullptr);
}

// A signal that ends the program, sent this long after the last Enter; or
// the terminal closed then (the program is sent SIGHUP).
struct SignalCase {
  // The signal that must have ended the program. When the terminal is closed it is not sent by the
  // test, only expected.
  int signal;
  std::chrono::microseconds delay;
  bool terminalClosed = false;
};

// SIGTERM after 300 microseconds gives "TERMAfter300us". A closed terminal has a word of its own,
// or its name would clash with that of the SIGHUP sent after the same delay.
std::string NameOf(const SignalCase& c) {
  return (c.terminalClosed ? std::string("TerminalClosed") : std::string(sigabbrev_np(c.signal))) +
         "After" + std::to_string(c.delay.count()) + "us";
}

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << NameOf(c);
}

// Four delays with four signals and one closed terminal each, 20 cases in all.
std::vector<SignalCase> SignalCases() {
  std::vector<SignalCase> cases;
  for (const int delay : {0, 300, 1000, 3000}) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      cases.push_back({signal, std::chrono::microseconds(delay)});
    }
    cases.push_back({SIGHUP, std::chrono::microseconds(delay), true});
  }
  return cases;
}

class SignalAfterTheLastEnter : public testing::TestWithParam<SignalCase> {};

// The Enter starts the writing of the report and the signal arrives at some point of it. Which
// point is not known, so the test accepts either outcome and rejects what lies between them.
TEST_P(SignalAfterTheLastEnter, LeavesAWholeReportOrTheEarlierOne) {
  const SignalCase& c = GetParam();
  const headless::ScratchDirectory directory;
  std::ofstream(directory.path() / kReportName, std::ios::binary) << EarlierReport();
  const ApplicantKeys applicant = Applicant(20);
  PtySession session(In(directory.path()));
  TypeAllButTheLastEnter(session, applicant);
  if (HasFatalFailure()) return;
  session.Type("\r");
  Pause(c.delay);
  if (c.terminalClosed) {
    session.Hangup();
  } else {
    session.Signal(c.signal);
  }

  const std::optional<int> status = session.WaitForEnd(kLimit);
  ASSERT_TRUE(status);
  // Holds only if the signal itself ended the process; a handler that called exit would fail here.
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), c.signal);
  // After a hangup there is no terminal left to look at.
  if (!c.terminalClosed) ExpectGivenBack(session);
  const Files files = Contents(directory.path());
  ASSERT_EQ(files.size(), 1u) << "only the report, and no temporary file";
  ASSERT_TRUE(files.contains(kReportName));
  const std::string& report = files.at(kReportName);
  // The signal may come before or after the new report takes its name. Any other content, such as
  // half a report, fails.
  if (report != EarlierReport()) {
    EXPECT_EQ(report, ExpectedReport(applicant.record()));
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAfterTheLastEnter, testing::ValuesIn(SignalCases()),
                         [](const auto& param) { return NameOf(param.param); });

// Where one case runs, and what it started with.
struct Scene {
  // Must stay before `work`, which is built from it.
  headless::ScratchDirectory root;
  fs::path work = root.path() / "work";
  bool mounted = false;

  Scene() { fs::create_directory(work); }
  ~Scene() {
    // Done while `root` still exists, as members are destroyed after this body.
    if (mounted) ::umount2(work.c_str(), MNT_DETACH);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void PutEarlierReport(fs::perms mode) const {
    std::ofstream(work / kReportName, std::ios::binary) << EarlierReport();
    // The mode is set explicitly, because the one the stream creates the file with depends on the
    // umask.
    fs::permissions(work / kReportName, mode);
  }
};

// 0644, which is also what a file created with 0666 gets under the umask 022 that the test sets.
constexpr fs::perms kReadWrite =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kReadOnly =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

enum class Report { Written, Unchanged };

struct FaultCase {
  const char* name;
  std::function<void(Scene&)> prepare;
  // The largest file the program may write, in bytes; no value means no limit.
  std::optional<std::uint64_t> fileSizeLimit;
  // Passed to Applicant. The cases that must run out of room use 54, for a report too long to fit,
  // the others 20.
  std::size_t longestAnswer;
  int status;
  // The normal screen's text once the program is gone; empty: the form
  // with the line after it, `lastLine`.
  std::vector<std::string> messages;
  std::string lastLine;
  Report report;
  // The permissions expected on the report after the run, whether it was replaced or not.
  fs::perms mode;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

// A temporary file's name, as a run that was killed left it an hour ago.
void PutStaleTemporaryFile(const fs::path& path) {
  std::ofstream(path, std::ios::binary) << "the whole of an application";
  const timespec anHourAgo{time(nullptr) - 3600, 0};
  // The first entry is the access time, the second the modification time. They are set once the
  // stream above is closed, since writing would make the file new again.
  const timespec times[2] = {anHourAgo, anHourAgo};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

const std::vector<FaultCase> kFaultCases = {
    {"FileSizeLimit",
     [](Scene& scene) { scene.PutEarlierReport(kReadWrite); },
     1024,
     54,
     101,
     {},
     "AB-ART.APP was not written: file too large (status 101)",
     Report::Unchanged,
     kReadWrite},
    {"FullDisk",
     [](Scene& scene) {
       ASSERT_EQ(::mount("tmpfs", scene.work.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k"), 0)
           << std::strerror(errno);
       // Set straight after the mount, so that the destructor unmounts it even if a later step
       // fails.
       scene.mounted = true;
       // Written before the filler, while there is still room for it.
       scene.PutEarlierReport(kReadWrite);
       std::ofstream filler(scene.work / "FILLER", std::ios::binary);
       const std::string block(512, 'f');
       while (filler.write(block.data(), block.size())) filler.flush();
     },
     std::nullopt,
     54,
     101,
     {},
     "AB-ART.APP was not written: no space left on device (status 101)",
     Report::Unchanged,
     kReadWrite},
    {"ReadOnlyReport", [](Scene& scene) { scene.PutEarlierReport(kReadOnly); }, std::nullopt, 20, 1,
     kOpeningMessages, "", Report::Unchanged, kReadOnly},
    {"ReplacedReportKeepsItsMode",
     [](Scene& scene) { scene.PutEarlierReport(kOwnerOnly); },
     std::nullopt,
     20,
     1,
     {kCredit},
     "",
     Report::Written,
     kOwnerOnly},
    {"StaleTemporaryFilesOfKilledRuns",
     [](Scene& scene) {
       // No earlier report is put here, so the mode of the new one comes from the umask. Both
       // files must be gone after the run.
       PutStaleTemporaryFile(scene.work / "KES00000.$$$");
       PutStaleTemporaryFile(scene.work / "KES5EA1C0DE.$$$");
     },
     std::nullopt,
     20,
     1,
     {kCredit},
     "",
     Report::Written,
     kReadWrite},
};

class WriteFault : public testing::TestWithParam<FaultCase> {};

TEST_P(WriteFault, EndsAsPromisedAndLeavesNoTemporaryFile) {
  const FaultCase& c = GetParam();
  Scene scene;
  // The program inherits this mask, which makes the mode of a new report the same on any machine.
  const mode_t mask = ::umask(022);
  c.prepare(scene);
  if (HasFatalFailure()) return;
  Files expected = Contents(scene.work);
  // Names that begin with KES are dropped from the expected state, so stale temporary files must
  // have been removed. erase returns the next element, because the iterator to the erased one is
  // no longer valid.
  for (auto it = expected.begin(); it != expected.end();) {
    it = it->first.starts_with("KES") ? expected.erase(it) : std::next(it);
  }
  const ApplicantKeys applicant = Applicant(c.longestAnswer);
  if (c.report == Report::Written) expected[kReportName] = ExpectedReport(applicant.record());

  PtySession::Options options = In(scene.work);
  options.fileSizeLimit = c.fileSizeLimit;
  PtySession session(options);
  ASSERT_TRUE(session.WaitUntil([](const TerminalModel& s) { return Shows(s, mainmenu); }, kLimit));
  session.Type(applicant.typed());
  // The status is asserted only after the mask is put back, since a failed ASSERT leaves the test
  // at once.
  const std::optional<int> status = session.WaitForEnd(kLimit);
  ::umask(mask);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), c.status);
  ExpectGivenBack(session);

  const std::string shown = session.screen().NormalScreenText();
  if (c.messages.empty()) {
    // The line must be the very last thing on the normal screen, and the form's bottom row must
    // still be found before it.
    EXPECT_TRUE(shown.ends_with("\n" + c.lastLine + "\n")) << shown;
    EXPECT_NE(shown.find(terminal::ImageRowUtf8(ArtData, 25)), std::string::npos) << shown;
  } else {
    std::string lines;
    for (const std::string& line : c.messages) lines += line + "\n";
    // Here the whole text has to match, so nothing of the form may remain.
    EXPECT_EQ(shown, lines);
  }
  EXPECT_EQ(Contents(scene.work), expected);
  // Checked apart, because Contents compares names and bytes but no permissions.
  EXPECT_EQ(fs::status(scene.work / kReportName).permissions(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFault, testing::ValuesIn(kFaultCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
