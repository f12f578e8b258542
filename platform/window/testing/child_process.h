#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace window::testing {

// A program started by a test, killed when the test lets go of it.
class ChildProcess {
 public:
  struct Launch {
    std::vector<std::string> argv;
    std::vector<std::string> environment;  // NAME=value, added to the test's own
    std::filesystem::path directory;       // empty: the test's own
    bool captureOutput = false;            // standard output to a pipe for ReadLine
  };

  explicit ChildProcess(const Launch& launch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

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

// Runs a program to its end and returns its exit status; -1 when it had
// not ended within `timeout` (it is then killed).
int RunToEnd(const ChildProcess::Launch& launch,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Whether `program` is found on PATH.
bool OnPath(const std::string& program);

}  // namespace window::testing
