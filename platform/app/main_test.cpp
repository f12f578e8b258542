// The kestrion program's command line, run as a shell runs it.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/testing/any_user_program.h"

namespace {

struct Ran {
  std::string output;  // standard output and standard error together
  int status = -1;
};

// Runs `command` in a shell, on a machine with no display to open a window
// on and none of the settings display libraries complain of the lack of.
Ran RunInShell(const std::string& command) {
  const std::string withoutDisplay =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR " + command;
  Ran ran;
  FILE* pipe = popen(withoutDisplay.c_str(), "r");
  if (pipe == nullptr) return ran;
  std::array<char, 1024> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    ran.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// Runs kestrion with `arguments` and `redirections` in a shell.
Ran RunKestrion(const std::string& arguments, const std::string& redirections,
                const std::string& program = KESTRION_BINARY) {
  return RunInShell("'" + program + "' " + arguments + " 2>&1 " + redirections);
}

#ifdef KESTRION_WINDOW_MODULE
constexpr char kNoTerminal[] =
    "kestrion: needs a terminal of at least 80x25 or a window, and cannot open a window: ";
const std::string kNoTerminalNorDisplay =
    std::string(kNoTerminal) + "no display to show a window on\n";
#else
const std::string kNoTerminalNorDisplay =
    "kestrion: needs a terminal of at least 80x25; this build has no window (build it where SDL2 "
    "is installed, package libsdl2-dev, for one)\n";
#endif

TEST(KestrionCommandLineTest, WithoutATerminalItSaysWhatItNeeds) {
  for (const char* redirections : {"</dev/null", "</dev/null >/dev/null"}) {
    const Ran ran = RunKestrion("", redirections);
    EXPECT_EQ(ran.status, 2) << redirections;
    EXPECT_EQ(ran.output, kNoTerminalNorDisplay) << redirections;
  }
}

// A terminal that cannot move the cursor gets the program as lines of plain
// text, with nothing but text sent: no screen switch, no colours.
TEST(KestrionCommandLineTest, ATerminalThatCannotMoveTheCursorGetsPlainText) {
  for (const char* term : {"TERM=dumb", "TERM=glasstty", "-u TERM"}) {
    const Ran ran = RunInShell(std::string("printf '7\\n' | script -qec \"env ") + term + " '" +
                               KESTRION_BINARY + "'\" /dev/null");
    EXPECT_EQ(ran.status, 1) << term;
    EXPECT_EQ(ran.output.find('\x1b'), std::string::npos) << term;
    EXPECT_NE(ran.output.find("7 Exit Application Generator\r\nChoose 1-7: "), std::string::npos)
        << ran.output;
    EXPECT_TRUE(
        ran.output.ends_with("The kestrion Application System v1.oo (c) 1994 kestrion "
                             "Productions\r\n"))
        << ran.output;
  }
}

// Started from a desktop, with /dev/null as input, the window is tried as
// before; with ACCESSIBLE=1, or answers from a file, plain text is chosen.
TEST(KestrionCommandLineTest, PlainTextIsChosenForAccessibleOrAnswersFromAFile) {
  const Ran accessible =
      RunInShell("ACCESSIBLE=1 '" + std::string(KESTRION_BINARY) + "' 2>&1 </dev/null");
  EXPECT_EQ(accessible.status, 3);
  EXPECT_TRUE(accessible.output.ends_with("Choose 1-7: \n")) << accessible.output;
  const Ran file = RunInShell("'" + std::string(KESTRION_BINARY) + "' 2>&1 < '" +
                              std::string(KESTRION_MAIN_TEST_INPUT) + "'");
  EXPECT_EQ(file.status, 1);
  EXPECT_TRUE(
      file.output.ends_with("Choose 1-7: 7\nThe kestrion Application System v1.oo (c) "
                            "1994 kestrion Productions\n"))
      << file.output;
}

TEST(KestrionCommandLineTest, HelpAndVersion) {
  const Ran help = RunKestrion("--help", "</dev/null");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(
      help.output.starts_with("Usage: kestrion [--adapter=vga|ega|cga|mda] "
                              "[--colors=24bit|256|16|palette]\n"))
      << help.output;
  const Ran version = RunKestrion("--version", "</dev/null");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "kestrion 1.0\n");
}

TEST(KestrionCommandLineTest, AnOptionWithAValueItDoesNotTakeIsRefused) {
  const Ran ran = RunKestrion("--colors=many", "</dev/null");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output, "kestrion: unknown colours 'many' (24bit, 256, 16 or palette)\n");
}

// Runs kestrion with `arguments` in a terminal of its own (script's), as a
// person starts it, by way of `runner` if any (which runs it as another
// user, so a copy any user may run); what it left there. A
// program that took the terminal is ended after a few seconds.
Ran RunInTerminal(const std::string& arguments, const std::string& runner = "") {
  const std::string program =
      runner.empty() ? KESTRION_BINARY : tests::AnyUserProgram(KESTRION_BINARY).string();
  return RunInShell("timeout -s KILL 10 " + runner + "script -qec \"env TERM=xterm '" + program +
                    "' " + arguments + "\" /dev/null </dev/null");
}

constexpr char kHint[] = "Try 'kestrion --help' for the options it takes.\r\n";

// A misspelt option or a stray argument: the word named, the hint, status
// 2, and nothing drawn.
TEST(KestrionCommandLineTest, AWordItDoesNotKnowIsRefusedBeforeAnythingIsDrawn) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--widnow", "kestrion: unknown option '--widnow'\r\n"},
      {"extra", "kestrion: unexpected argument 'extra'\r\n"},
      {"--colors=16 x y", "kestrion: unexpected argument 'x'\r\n"},
      {"--window=no", "kestrion: option '--window' takes no value\r\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const Ran ran = RunInTerminal(arguments);
    EXPECT_EQ(ran.status, 2) << arguments;
    EXPECT_EQ(ran.output, message + kHint) << arguments;
  }
  // On standard error alone.
  const Ran quiet = RunInShell(std::string("'") + KESTRION_BINARY + "' --widnow 2>/dev/null");
  EXPECT_EQ(quiet.status, 2);
  EXPECT_EQ(quiet.output, "");
}

// A reports folder that cannot take reports is refused at start, in one
// line, not found out once a form is filled in.
TEST(KestrionCommandLineTest, AReportsFolderThatCannotBeUsedIsRefusedAtStart) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "kestrion-reports-test";
  fs::remove_all(root);
  fs::create_directories(root / "locked");
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  std::ofstream(root / "file") << "not a folder";
  // Whoever runs the tests, the program runs as a user the folder refuses.
  const std::string asUser =
      geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing", "no such file or directory"},
      {"file", "not a directory"},
      {"locked", "permission denied"},
  };
  for (const auto& [name, reason] : cases) {
    const std::string folder = (root / name).string();
    const Ran ran = RunInTerminal("--reports " + folder, asUser);
    EXPECT_EQ(ran.status, 2) << name;
    EXPECT_EQ(ran.output, "kestrion: cannot write reports to " + folder + ": " + reason + "\r\n")
        << name;
  }
  fs::remove_all(root);
}

#ifdef KESTRION_WINDOW_MODULE
// The program copied to a folder of its own, without the window module; the
// module is put in the current directory and on the library path instead,
// where the program must not take it from.
TEST(KestrionWindowModuleTest, OnlyTheModuleBesideTheProgramIsLoaded) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "kestrion-module-test";
  fs::remove_all(root);
  fs::create_directories(root / "alone");
  fs::create_directories(root / "elsewhere");
  const fs::path program = root / "alone" / "kestrion";
  fs::copy_file(KESTRION_BINARY, program);
  const fs::path module = fs::path(KESTRION_WINDOW_MODULE);
  fs::copy_file(module, root / "elsewhere" / module.filename());
  const fs::path started_in = fs::current_path();
  fs::current_path(root / "elsewhere");
  setenv("LD_LIBRARY_PATH", (root / "elsewhere").c_str(), 1);

  const Ran window = RunKestrion("--window", "</dev/null", program.string());
  EXPECT_EQ(window.status, 2);
  EXPECT_EQ(window.output, "kestrion: cannot open a window: " +
                               (program.parent_path() / module.filename()).string() +
                               ": cannot open shared object file: No such file or directory\n");
  // Without --window and without a terminal, the terminal is still tried.
  const Ran chosen = RunKestrion("", "</dev/null", program.string());
  EXPECT_EQ(chosen.status, 2);
  EXPECT_EQ(chosen.output, kNoTerminal + (program.parent_path() / module.filename()).string() +
                               ": cannot open shared object file: No such file or directory\n");
  unsetenv("LD_LIBRARY_PATH");
  fs::current_path(started_in);
  fs::remove_all(root);
}
#else
TEST(KestrionWindowModuleTest, ABuildWithoutTheWindowSaysSo) {
  const Ran ran = RunKestrion("--window", "</dev/null");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output,
            "kestrion: this build has no window (build it where SDL2 is installed, package "
            "libsdl2-dev, for one)\n");
}
#endif

}  // namespace
