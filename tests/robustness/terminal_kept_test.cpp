// The terminal stays the program's while it runs, through the real program
// under a pseudo-terminal: a stop that nothing could continue does not give
// it back, and a paste whose end never comes does not take the keys away.
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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

PtySession::Options In(const headless::ScratchDirectory& directory, PtySession::Start start) {
  return {.program = KESTRION_BINARY,
          .arguments = {},
          .columns = 80,
          .rows = 25,
          .directory = directory.path(),
          .environment = {"TERM=xterm-256color", "COLORTERM="},
          .start = start};
}

// Artist chosen on the menu, and its form up.
void OpenTheForm(PtySession& session) {
  ASSERT_TRUE(session.WaitUntil([](const TerminalModel& s) { return Shows(s, mainmenu); }, kLimit));
  session.Type("\r");
  ASSERT_TRUE(session.WaitUntil([](const TerminalModel& s) { return Shows(s, ArtData); }, kLimit));
}

// The rest of the application from `typed`, Exit, and the report it makes.
void FinishTheApplication(PtySession& session, const std::string& typed,
                          const headless::ScratchDirectory& directory) {
  session.Type(typed);
  const std::optional<int> status = session.WaitForEnd(kLimit);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  ExpectGivenBack(session);
  const ApplicationRecord record = ArtistApplicantThenExit().record();
  EXPECT_EQ(FileBytes(directory.path() / ExpectedReportName(record)), ExpectedReport(record));
}

class StopNoShellCanContinue : public testing::TestWithParam<PtySession::Start> {};

TEST_P(StopNoShellCanContinue, KeepsTheTerminalAndGoesOn) {
  const headless::ScratchDirectory directory;
  PtySession session(In(directory, GetParam()));
  OpenTheForm(session);
  if (HasFatalFailure()) return;
  const std::string typed = ArtistApplicantThenExit().typed();
  session.Type(typed.substr(1, 2));
  session.Pump(milliseconds(200));

  session.Signal(SIGTSTP);
  const std::optional<int> change = session.WaitForChange(milliseconds(500));
  EXPECT_FALSE(change) << "the process changed: " << *change;
  EXPECT_TRUE(Shows(session.screen(), ArtData));
  EXPECT_EQ(session.Modes().c_lflag & (ECHO | ICANON | ISIG), 0u);
  FinishTheApplication(session, typed.substr(3), directory);
}

INSTANTIATE_TEST_SUITE_P(Orphaned, StopNoShellCanContinue,
                         testing::Values(PtySession::Start::SessionLeader,
                                         PtySession::Start::InOrphanedGroup),
                         [](const auto& param) {
                           return param.param == PtySession::Start::SessionLeader
                                      ? std::string("SessionLeader")
                                      : std::string("InOrphanedGroup");
                         });

// Longer than a paste may fall silent before it counts as over.
constexpr milliseconds kPastSilence{1'000};

TEST(PasteThatNeverEnds, EndsAfterASilenceAndTheEditingKeysWorkAgain) {
  const headless::ScratchDirectory directory;
  PtySession session(In(directory, PtySession::Start::Job));
  OpenTheForm(session);
  if (HasFatalFailure()) return;
  // "Jax" pasted without its end, then Backspace: "Ja", and the rest typed.
  session.Type("\x1b[200~Jax");
  session.Pump(kPastSilence);
  session.Type("\x7f");
  FinishTheApplication(session, ArtistApplicantThenExit().typed().substr(3), directory);
}

TEST(PasteThatNeverEnds, EndsAtCtrlC) {
  const headless::ScratchDirectory directory;
  PtySession session(In(directory, PtySession::Start::Job));
  OpenTheForm(session);
  if (HasFatalFailure()) return;
  session.Type("\x1b[200~PQ");
  session.Pump(milliseconds(100));
  session.Type("\x03");
  const std::optional<int> status = session.WaitForEnd(kLimit);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 255);
  ExpectGivenBack(session);
}

}  // namespace
