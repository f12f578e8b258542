/*
 * Starts a program with fork and exec, optionally with its standard output on a pipe, and follows
 * it until it ends. Wait polls for the end and keeps the status, which also tells the destructor
 * whether there is still a process to kill and reap. ReadLine polls the pipe against a deadline of
 * its own.
 */
#include "platform/window/testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace window::testing {

ChildProcess::ChildProcess(const Launch& launch) {
  int pipeEnds[2] = {-1, -1};
  if (launch.captureOutput && pipe2(pipeEnds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // Everything the child needs is made before fork: it only calls what is
  // safe there.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  for (const std::string& added : launch.environment) {
    // The name keeps its '=', so adding A=1 replaces an inherited A= but leaves AB= alone.
    const std::string name = added.substr(0, added.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(added);
  }
  // These arrays point into the strings of `environment` and `args`, which must not change or go
  // away before exec.
  std::vector<char*> envp, argv;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = launch.argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string directory = launch.directory.string();

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The copy made by dup2 lacks the close-on-exec flag, so it outlives exec while both original
    // pipe ends close.
    if (launch.captureOutput) dup2(pipeEnds[1], STDOUT_FILENO);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    execvpe(argv[0], argv.data(), envp.data());
    // _exit, unlike exit, leaves the exit handlers and stdio buffers copied from the parent alone.
    _exit(127);
  }
  if (launch.captureOutput) {
    // While the parent held a write end, the pipe would not report end of file after the child had
    // ended.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
  }
}

ChildProcess::~ChildProcess() {
  // A stored status means the process has been reaped and its id may belong to another by now.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  // The process is looked at before the deadline is, so a timeout of zero still makes one check.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      // A program killed by signal 9 gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{output_, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
    // Reading goes in chunks, so the result can hold several lines if they arrived together.
    if (output.ends_with('\n')) break;
  }
  return output;
}

int RunToEnd(const ChildProcess::Launch& launch, std::chrono::milliseconds timeout) {
  ChildProcess child(launch);
  return child.Wait(timeout).value_or(-1);
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::string_view dir = rest.substr(0, rest.find(':'));
    rest.remove_prefix(std::min(rest.size(), dir.size() + 1));
    if (access((std::string(dir) + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace window::testing
