#include "hq/boards/notifier.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "hq/log/log.h"
#include "hq/store/stored_json.h"

extern char** environ;

namespace hq {

Notifier::Notifier(Store& store, std::string command)
    : store_(store), command_(std::move(command)), thread_(&Notifier::Run, this) {}

Notifier::~Notifier() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Notifier::Tell(std::int64_t id) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(id);
  }
  wake_.notify_all();
}

void Notifier::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // What was taken is told before the server ends.
    if (queue_.empty()) return;
    const std::int64_t id = queue_.front();
    queue_.pop_front();
    lock.unlock();
    try {
      RunCommand(id);
    } catch (const std::exception& error) {
      log::Error("notification failed", {{"id", id}, {"reason", error.what()}});
    }
    lock.lock();
  }
}

void Notifier::RunCommand(std::int64_t id) {
  const auto stored = store_.Get(id);
  if (!stored) return;
  const std::string json = JsonLine(StoredJson(*stored));
  std::vector<std::string> variables = {
      "KESTRION_HQ_ID=" + std::to_string(id),
      "KESTRION_HQ_DIVISION=" + std::to_string(stored->summary.division),
      "KESTRION_HQ_NAME=" + stored->summary.name};
  std::vector<char*> environment;
  for (char** variable = environ; *variable; ++variable) {
    if (!std::string_view(*variable).starts_with("KESTRION_HQ_")) environment.push_back(*variable);
  }
  for (auto& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(argv),
                                  environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  if (spawned != 0) {
    ::close(input[1]);
    throw std::runtime_error("cannot start /bin/sh");
  }
  // A command that does not read its input is not an error; SIGPIPE is
  // ignored by the server.
  for (std::size_t sent = 0; sent < json.size();) {
    const ssize_t wrote = ::write(input[1], json.data() + sent, json.size() - sent);
    if (wrote <= 0) break;
    sent += static_cast<std::size_t>(wrote);
  }
  ::close(input[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    log::Warning("notification failed",
                 {{"id", id},
                  {"reason", WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                               : "signal " + std::to_string(WTERMSIG(status))}});
    return;
  }
  log::Info("notification run", {{"id", id}});
}

}  // namespace hq
