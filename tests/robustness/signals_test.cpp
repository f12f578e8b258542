// Every way out of the program in a real pseudo-terminal, taken in the
// middle of things (typing in a field, a screen fading) and after a whole
// application: the process ends with the status or signal it should, and
// the terminal is left with the modes and the screen it had before.
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "output/testing/file_bytes.h"
#include "platform/headless/scratch_directory.h"
#include "platform/terminal/testing/pty_checks.h"
#include "platform/terminal/testing/pty_session.h"
#include "resources/screens.h"
#include "tests/robustness/testing/applicant_keys.h"
#include "tests/robustness/testing/report_shape.h"

namespace {

using std::chrono::milliseconds;
using terminal::ExpectGivenBack;
using terminal::PtySession;
using terminal::Shows;
using terminal::TerminalModel;

constexpr milliseconds kLimit{60'000};

using Step = std::function<void(PtySession&)>;

// An ASSERT inside a step leaves only that step, so the test asks HasFatalFailure after each one.
// Keys are typed only once the menu is up.
const Step kAtTheMenu = [](PtySession& session) {
  ASSERT_TRUE(session.WaitUntil([](const TerminalModel& s) { return Shows(s, mainmenu); }, kLimit));
};
// Artist chosen, and the first answer half typed.
const Step kInAField = [](PtySession& session) {
  session.Type("\r");
  ASSERT_TRUE(session.WaitUntil([](const TerminalModel& s) { return Shows(s, ArtData); }, kLimit));
  session.Type("Jan");
  session.Pump(milliseconds(300));
};
// Artist chosen: the menu is fading out.
const Step kInAFade = [](PtySession& session) {
  // Waiting for the form here would outlast the fade, so a fixed pause takes the place of a screen
  // to look for.
  session.Type("\r");
  session.Pump(milliseconds(300));
};

Step Send(int signal) {
  return [signal](PtySession& session) { session.Signal(signal); };
}
// The key's byte goes through the terminal, not as a signal to the process: the cases expect exit
// status 255 here, but death by SIGINT when that signal is sent.
const Step kCtrlC = [](PtySession& session) { session.Type("\x03"); };
// The rest of the application after Artist was chosen, and Exit.
const Step kTheRestAndExit = [](PtySession& session) {
  // kInAFade has already typed the first byte, the Enter that picks Artist; typing it again would
  // answer the first field with nothing.
  session.Type(ArtistApplicantThenExit().typed().substr(1));
};
const Step kWholeApplicationAndExit = [](PtySession& session) {
  session.Type(ArtistApplicantThenExit().typed());
};
const Step kStopAndContinue = [](PtySession& session) {
  session.Signal(SIGTSTP);
  const std::optional<int> stopped = session.WaitForChange(kLimit);
  ASSERT_TRUE(stopped && WIFSTOPPED(*stopped));
  // Lets output written before the stop reach the screen model before it is checked.
  session.Pump(milliseconds(100));
  ExpectGivenBack(session);
  session.Signal(SIGCONT);
  const std::optional<int> continued = session.WaitForChange(kLimit);
  ASSERT_TRUE(continued && WIFCONTINUED(*continued));
  // The form coming up shows that the fade went on after the stop. The modes are read after it,
  // since the process can count as continued before it has taken the terminal back.
  ASSERT_TRUE(session.WaitUntil([](const TerminalModel& s) { return Shows(s, ArtData); }, kLimit));
  EXPECT_EQ(session.Modes().c_lflag & (ECHO | ICANON | ISIG), 0u);
};

// `bySignal` decides how `value` is read: {true, SIGTERM} is death by that signal, {false, 255} a
// normal exit with that status. With `report` false, no file at all may be left.
struct End {
  bool bySignal;
  int value;  // the signal, or the exit status
  bool report;
};

struct WayOut {
  const char* name;
  std::vector<Step> steps;
  End end;
};

void PrintTo(const WayOut& c, std::ostream* out) {
  *out << c.name;
}

// Must stay below the steps: they are set up at run time in the order written, and this list
// copies them.
const std::vector<WayOut> kWaysOut = {
    {"ExitAfterAnApplication", {kAtTheMenu, kWholeApplicationAndExit}, {false, 1, true}},
    {"CtrlCInAField", {kAtTheMenu, kInAField, kCtrlC}, {false, 255, false}},
    {"CtrlCInAFade", {kAtTheMenu, kInAFade, kCtrlC}, {false, 255, false}},
    {"SIGTERMInAFade", {kAtTheMenu, kInAFade, Send(SIGTERM)}, {true, SIGTERM, false}},
    {"SIGHUPInAField", {kAtTheMenu, kInAField, Send(SIGHUP)}, {true, SIGHUP, false}},
    {"SIGINTInAFade", {kAtTheMenu, kInAFade, Send(SIGINT)}, {true, SIGINT, false}},
    {"SIGQUITInAField", {kAtTheMenu, kInAField, Send(SIGQUIT)}, {true, SIGQUIT, false}},
    {"SIGTSTPThenSIGCONTInAFade",
     {kAtTheMenu, kInAFade, kStopAndContinue, kTheRestAndExit},
     {false, 1, true}},
    {"SIGSEGVInAField", {kAtTheMenu, kInAField, Send(SIGSEGV)}, {true, SIGSEGV, false}},
    {"SIGABRTInAFade", {kAtTheMenu, kInAFade, Send(SIGABRT)}, {true, SIGABRT, false}},
};

class WayOutOfTheProgram : public testing::TestWithParam<WayOut> {};

TEST_P(WayOutOfTheProgram, EndsAsItShouldAndGivesTheTerminalBack) {
  const WayOut& c = GetParam();
  // A new directory for each case, so that files found at the end come from this run; declared
  // before the session, it is destroyed after it.
  const headless::ScratchDirectory directory;
  PtySession session({.program = KESTRION_BINARY,
                      .arguments = {},
                      .columns = 80,
                      .rows = 25,
                      .directory = directory.path(),
                      // The crash signals are left to the program's own handlers.
                      .environment = {"TERM=xterm-256color", "COLORTERM=",
                                      "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:"
                                      "handle_sigfpe=0:handle_sigill=0"}});
  for (const Step& step : c.steps) {
    step(session);
    if (HasFatalFailure()) return;
  }
  const std::optional<int> status = session.WaitForEnd(kLimit);
  ASSERT_TRUE(status);
  if (c.end.bySignal) {
    // WTERMSIG means something only for a process that a signal ended, hence the ASSERT first; the
    // same goes for WEXITSTATUS below.
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), c.end.value);
  } else {
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), c.end.value);
  }
  ExpectGivenBack(session);

  const ApplicationRecord record = ArtistApplicantThenExit().record();
  const std::filesystem::path report = directory.path() / ExpectedReportName(record);
  if (c.end.report) {
    EXPECT_EQ(FileBytes(report), ExpectedReport(record));
  } else {
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
  }
}

// These names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Signals, WayOutOfTheProgram, testing::ValuesIn(kWaysOut),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
