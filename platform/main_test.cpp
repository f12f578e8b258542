// The kestrion program's command line, run as a shell runs it.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Ran {
  std::string output;  // standard output and standard error together
  // Stays -1 if the shell cannot be started or the program does not exit normally.
  int status = -1;
};

// Runs kestrion with `arguments` and `redirections` in a shell, on a
// machine with no display to open a window on.
Ran RunKestrion(const std::string& arguments, const std::string& redirections) {
  // The order of the redirections matters: standard error is joined to the pipe first, so a later
  // >/dev/null silences standard output alone.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=") +
                              ::testing::TempDir() + " '" + KESTRION_BINARY + "' " + arguments +
                              " 2>&1 " + redirections;
  Ran ran;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  std::array<char, 1024> buffer;
  std::size_t n;
  // Reads to the end before pclose, so the program can write all its output.
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    ran.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// The second case shows that the message goes to standard error, the third that plain arguments
// after the redirection change nothing.
TEST(KestrionCommandLineTest, WithoutATerminalItSaysWhatItNeeds) {
  for (const char* redirections : {"</dev/null", "</dev/null >/dev/null", "x y </dev/null"}) {
    const Ran ran = RunKestrion("", redirections);
    EXPECT_EQ(ran.status, 2) << redirections;
    EXPECT_EQ(ran.output, "kestrion: needs a terminal of at least 80x25\n") << redirections;
  }
}

TEST(KestrionCommandLineTest, HelpAndVersion) {
  const Ran help = RunKestrion("--help", "</dev/null");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(
      help.output.starts_with("Usage: kestrion [--adapter=vga|ega|cga|mda] "
                              "[--colors=24bit|256|16]\n"))
      << help.output;
  // The option is found even behind another argument.
  const Ran version = RunKestrion("ignored --version", "</dev/null");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "kestrion 1.0\n");
}

// There is no terminal here either, so getting this message shows that the options are checked
// before the terminal.
TEST(KestrionCommandLineTest, AnOptionWithAValueItDoesNotTakeIsRefused) {
  const Ran ran = RunKestrion("--colors=many", "</dev/null");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output, "kestrion: unknown colours 'many' (24bit, 256 or 16)\n");
}

}  // namespace
