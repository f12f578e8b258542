#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Programs the tests and benchmarks start: with the test's environment or
// only their own, with standard output captured or not, on a
// pseudo-terminal or not.
namespace tests {

struct Launch {
  std::vector<std::string> argv{};         // the program first, looked up on PATH without a slash
  std::vector<std::string> environment{};  // NAME=value, over the test's own
  std::filesystem::path directory{};       // empty: the test's own
  bool captureOutput = false;              // standard output to a pipe for ReadLine
  // A pseudo-terminal's other side (its name): the program's controlling
  // terminal and its standard streams, in a session of its own.
  std::string terminal{};
  // Only `environment`, none of the test's own.
  bool environmentOnly = false;
};

// A launch made ready before a fork, so that the child calls only what is
// safe there.
class PreparedLaunch {
 public:
  explicit PreparedLaunch(const Launch& launch);
  PreparedLaunch(const PreparedLaunch&) = delete;
  PreparedLaunch& operator=(const PreparedLaunch&) = delete;

  // In the child: into the directory and on to the program; exit status
  // 126 when the directory cannot be entered, 127 when the program cannot
  // be run.
  [[noreturn]] void Exec() const;

 private:
  std::vector<std::string> arguments_, environment_;
  std::vector<char*> argv_, envp_;
  std::string directory_;
};

// A program started by a test, killed when the test lets go of it.
class ChildProcess {
 public:
  explicit ChildProcess(const Launch& launch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits up to `timeout` for the program to end: its exit status (128 +
  // signal when killed), or nothing while it runs on.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  // Standard output as far as the end of a line, or what came within
  // `timeout`.
  std::string ReadLine(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::optional<int> status_;
};

// Runs a program to its end and returns its exit status as Wait gives it
// (127 when it could not be started); -1 when it had not ended within
// `timeout` (it is then killed).
int RunToEnd(const Launch& launch, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Whether `program` is an executable file on PATH.
bool OnPath(const std::string& program);

}  // namespace tests
