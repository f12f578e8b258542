#include "hq/testing/hq_server.h"

#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

namespace hq::testing {

HqServer::HqServer(const std::filesystem::path& data, std::vector<std::string> arguments,
                   const std::filesystem::path& errorLog) {
  std::vector<std::string> argv = {KESTRION_HQ_BINARY, "serve", "--init", "--data", data.string()};
  // A free port of the loopback unless the arguments say where.
  if (std::find(arguments.begin(), arguments.end(), "--listen") == arguments.end())
    argv.insert(argv.end(), {"--listen", "127.0.0.1:0"});
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The shell redirects and becomes the server: the same process.
  if (!errorLog.empty())
    argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$@\" 2>>\"$0\"", errorLog.string()});
  process_ =
      std::make_unique<tests::ChildProcess>(tests::Launch{.argv = argv, .captureOutput = true});
  const std::string line = process_->ReadLine(std::chrono::seconds(20));
  const auto at = line.find("http://");
  if (at == std::string::npos) throw std::runtime_error("the server did not start: " + line);
  url_ = line.substr(at);
  while (!url_.empty() && (url_.back() == '\n' || url_.back() == '/')) url_.pop_back();
}

int HqServer::Stop(int signal) {
  ::kill(process_->pid(), signal);
  return process_->Wait(std::chrono::seconds(20)).value_or(-1);
}

std::vector<std::string> LogLinesWith(const std::filesystem::path& log, const std::string& words) {
  std::ifstream in(log);
  std::vector<std::string> found;
  for (std::string line; std::getline(in, line);)
    if (line.find(words) != std::string::npos) found.push_back(line);
  return found;
}

CommandResult RunHq(std::vector<std::string> arguments, const std::string& input) {
  // Through a shell-free pipe pair: input written to a file first keeps it simple.
  char inputName[] = "/tmp/kestrion-hq-input-XXXXXX";
  // The child shares this descriptor's offset, so the file is rewound after the write; otherwise
  // the child would start reading at the end.
  const int inputFile = ::mkstemp(inputName);
  if (inputFile < 0) throw std::runtime_error("no temporary file");
  (void)!::write(inputFile, input.data(), input.size());
  ::lseek(inputFile, 0, SEEK_SET);
  int output[2];
  if (::pipe(output) != 0) throw std::runtime_error("no pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(inputFile, 0);
    ::dup2(output[1], 1);
    ::close(output[0]);
    std::vector<char*> argv = {const_cast<char*>(KESTRION_HQ_BINARY)};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  ::close(inputFile);
  ::unlink(inputName);
  std::string text;
  std::array<char, 4096> buffer;
  // End of file comes only when no write end is open, hence the parent's close above. Reading
  // comes before waitpid because a child that fills the pipe blocks until someone reads.
  for (ssize_t got; (got = ::read(output[0], buffer.data(), buffer.size())) > 0;)
    text.append(buffer.data(), got);
  ::close(output[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A death by signal is reported as 128 plus its number, so SIGKILL (9) gives 137; a binary that
  // cannot be executed gives 127.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

StoreFolder::StoreFolder() {
  if (RunHq({"init", "--data", path().string()}).status != 0)
    throw std::runtime_error("kestrion-hq init failed");
}

}  // namespace hq::testing
