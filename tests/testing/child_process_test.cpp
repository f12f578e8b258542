/*
 * Checks the launcher against real programs, mostly small shell commands. Printed runs a command
 * with its output captured and returns what it wrote, which shows the environment and directory
 * the child received; the other launches are judged by the exit status from RunToEnd.
 */
#include "tests/testing/child_process.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "platform/headless/scratch_directory.h"

namespace tests {
namespace {

using namespace std::chrono_literals;

// What a shell command prints, run as `launch` says with the command added.
std::string Printed(Launch launch, const std::string& command) {
  launch.argv = {"sh", "-c", command};
  launch.captureOutput = true;
  ChildProcess child(launch);
  const std::string line = child.ReadLine(10s);
  // A failing command is reported here with its text, whatever it printed.
  EXPECT_EQ(child.Wait(10s), 0) << command;
  return line;
}

TEST(ChildProcess, AddsToTheTestsEnvironmentOrGivesOnlyItsOwn) {
  ::setenv("KESTRION_CHILD_KEPT", "kept", 1);
  ::setenv("KESTRION_CHILD_REPLACED", "old", 1);
  // One variable is only inherited and the other is set on both sides, so the output shows both
  // that the test's environment is kept and that the launch's value wins.
  const Launch added{.environment = {"KESTRION_CHILD_REPLACED=new"}};
  EXPECT_EQ(Printed(added, "echo $KESTRION_CHILD_KEPT $KESTRION_CHILD_REPLACED"), "kept new\n");
  const Launch only{.environment = {"KESTRION_CHILD_REPLACED=new", "PATH=/usr/bin:/bin"},
                    .environmentOnly = true};
  // The x on either side makes an unset variable visible as "xx".
  EXPECT_EQ(Printed(only, "echo x${KESTRION_CHILD_KEPT}x $KESTRION_CHILD_REPLACED"), "xx new\n");
}

TEST(ChildProcess, RunsInItsDirectory) {
  const headless::ScratchDirectory directory;
  EXPECT_EQ(Printed({.directory = directory.path()}, "pwd"), directory.path().string() + "\n");
}

TEST(ChildProcess, TellsHowTheProgramEnded) {
  EXPECT_EQ(RunToEnd({.argv = {"sh", "-c", "exit 3"}}), 3);
  EXPECT_EQ(RunToEnd({.argv = {"sh", "-c", "kill -TERM $$"}}), 128 + SIGTERM);
  // 127 comes from a failed exec and 126 from a failed change of directory, both given by the
  // child itself.
  EXPECT_EQ(RunToEnd({.argv = {"kestrion-no-such-program"}}), 127);
  EXPECT_EQ(RunToEnd({.argv = {"true"}, .directory = "/kestrion-no-such-directory"}), 126);
  // The sleep outlasts the timeout and is killed as RunToEnd returns, so the test does not take
  // ten seconds.
  EXPECT_EQ(RunToEnd({.argv = {"sleep", "10"}}, 50ms), -1);
}

TEST(ChildProcess, TakesAPseudoTerminalAsItsControllingTerminal) {
  // O_NOCTTY keeps the new terminal from becoming the test's own controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  // The other side cannot be opened until it is unlocked, so this must come before the launch.
  ASSERT_EQ(unlockpt(master), 0);
  std::array<char, 128> name{};
  ASSERT_EQ(ptsname_r(master, name.data(), name.size()), 0);
  // `test -t` for each standard stream, and the terminal of the session.
  EXPECT_EQ(RunToEnd({.argv = {"sh", "-c", "test -t 0 && test -t 1 && test -t 2 && exec </dev/tty"},
                      .terminal = name.data()}),
            0);
  // Closed only after the program has ended, since closing this side hangs up the terminal.
  close(master);
}

TEST(OnPath, FindsOnlyExecutablesOnPath) {
  EXPECT_TRUE(OnPath("sh"));
  EXPECT_FALSE(OnPath("kestrion-no-such-program"));
}

}  // namespace
}  // namespace tests
