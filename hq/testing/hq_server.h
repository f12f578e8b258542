#pragma once

#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hq/testing/scratch_folder.h"
#include "tests/testing/child_process.h"

namespace hq::testing {

// `kestrion-hq serve` started on a free port of the loopback (unless a
// --listen is among the arguments), with the
// store in `data` and the further arguments given; SIGKILLed at the end
// unless stopped.
class HqServer {
 public:
  // `errorLog`: a file its standard error is appended to, or the test's own.
  HqServer(const std::filesystem::path& data, std::vector<std::string> arguments = {},
           const std::filesystem::path& errorLog = {});

  const std::string& url() const { return url_; }  // http://127.0.0.1:PORT
  pid_t pid() const { return process_->pid(); }
  // Sends `signal` and waits for the end: the exit status as ChildProcess gives it.
  int Stop(int signal = SIGTERM);

 private:
  std::unique_ptr<tests::ChildProcess> process_;
  std::string url_;
};

// The lines of a log file (an HqServer's `errorLog`) that hold `words`.
std::vector<std::string> LogLinesWith(const std::filesystem::path& log, const std::string& words);

// Runs `kestrion-hq ARGUMENTS` to its end: its status and standard output.
struct CommandResult {
  int status;
  std::string output;
};
CommandResult RunHq(std::vector<std::string> arguments, const std::string& input = "");

// A scratch folder holding an empty store, made as a sysop makes one.
class StoreFolder : public ScratchFolder {
 public:
  StoreFolder();
};

}  // namespace hq::testing
