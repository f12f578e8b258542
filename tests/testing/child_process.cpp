/*
 * Starts programs by fork and exec, and follows them to their end. PreparedLaunch builds all
 * strings and pointer arrays in the parent; the child then only sets up its streams and calls
 * Exec. ChildProcess owns the process and the reading end of its output pipe: Wait collects the
 * status once and keeps it, and the destructor kills and collects a program that Wait has not seen
 * end.
 */
#include "tests/testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace tests {

namespace {

// The pointers lead into the given strings, which must stay unchanged and in place while they are
// used. The closing null is how exec finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The test's environment with `added` taking the place of any variable of
// the same name.
std::vector<std::string> Environment(const std::vector<std::string>& added) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  for (const std::string& variable : added) {
    // The "=" is kept in the prefix so that replacing PATH leaves a variable such as PATHS alone.
    const std::string name = variable.substr(0, variable.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(variable);
  }
  return environment;
}

}  // namespace

// The members are initialised in the order of their declaration, so the strings exist before the
// arrays that point into them.
PreparedLaunch::PreparedLaunch(const Launch& launch)
    : arguments_(launch.argv),
      environment_(launch.environmentOnly ? launch.environment : Environment(launch.environment)),
      argv_(Pointers(arguments_)),
      envp_(Pointers(environment_)),
      directory_(launch.directory.string()) {
  if (arguments_.empty()) throw std::invalid_argument("a launch with no program");
}

void PreparedLaunch::Exec() const {
  if (!directory_.empty() && chdir(directory_.c_str()) != 0) _exit(126);
  execvpe(argv_[0], argv_.data(), envp_.data());
  // _exit skips the exit handlers and stream buffers copied from the parent, which must not run or
  // be written a second time.
  _exit(127);
}

ChildProcess::ChildProcess(const Launch& launch) {
  int pipeEnds[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the started program. The copy that dup2 puts on
  // standard output does not inherit the flag and stays open.
  if (launch.captureOutput && pipe2(pipeEnds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const PreparedLaunch prepared(launch);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (!launch.terminal.empty()) {
      // Only the leader of a session without a terminal can take a controlling terminal, so this
      // must come before the ioctl.
      setsid();
      const int terminal = open(launch.terminal.c_str(), O_RDWR);
      if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(126);
      for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) dup2(terminal, fd);
      if (terminal > STDERR_FILENO) close(terminal);
    }
    // Comes after the terminal's streams, so a launch with both has its output captured and only
    // the other two streams on the terminal.
    if (launch.captureOutput) dup2(pipeEnds[1], STDOUT_FILENO);
    prepared.Exec();
  }
  if (launch.captureOutput) {
    // While the parent held a writing end, ReadLine would not see the end of the output when the
    // program exits.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
  }
}

ChildProcess::~ChildProcess() {
  // Once the status has been collected the system may give the pid to another process, so it must
  // not be signalled then.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    // Tried before the deadline is looked at, so even a timeout of zero notices a program that has
    // already ended.
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      // A program ended by SIGTERM, signal 15, gives 143.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return status_;
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Without captured output the descriptor is -1, which poll ignores: the call waits out its
    // time and returns an empty string.
    pollfd ready{output_, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
    if (output.ends_with('\n')) break;
  }
  return output;
}

int RunToEnd(const Launch& launch, std::chrono::milliseconds timeout) {
  ChildProcess child(launch);
  return child.Wait(timeout).value_or(-1);
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::string_view directory = rest.substr(0, rest.find(':'));
    // Removes the entry and its colon. The last entry has no colon, so the minimum keeps the
    // removal within the text.
    rest.remove_prefix(std::min(rest.size(), directory.size() + 1));
    if (access((std::string(directory) + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace tests
