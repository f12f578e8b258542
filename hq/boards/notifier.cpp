#include "hq/boards/notifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hq/log/log.h"
#include "hq/store/stored_json.h"

extern char** environ;

namespace hq {
namespace {

using Clock = std::chrono::steady_clock;

// How long a command's group has to end after SIGTERM before SIGKILL.
constexpr auto kGrace = std::chrono::seconds(2);
constexpr auto kPoll = std::chrono::milliseconds(20);

// The command's environment: the server's, but for our own variables,
// and the application's.
std::vector<std::string> Variables(const Stored& stored, Notice notice) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    if (!std::string_view(*variable).starts_with("KESTRION_HQ_")) variables.emplace_back(*variable);
  }
  variables.push_back("KESTRION_HQ_ID=" + std::to_string(stored.summary.id));
  variables.push_back("KESTRION_HQ_DIVISION=" + std::to_string(stored.summary.division));
  if (notice == Notice::New) {
    variables.push_back("KESTRION_HQ_NAME=" + stored.summary.name);
  } else {
    variables.push_back("KESTRION_HQ_STATUS=" + std::string(StatusName(stored.summary.status)));
    variables.push_back("KESTRION_HQ_RECEIPT=" + stored.receipt);
  }
  return variables;
}

std::string Input(const Stored& stored, Notice notice) {
  auto json = StoredJson(stored);
  if (notice == Notice::Decided) {
    json["receipt"] = stored.receipt;
    json["message"] = stored.message;
  }
  return JsonLine(json);
}

// A log line's fixed words: the option's name and what happened.
std::string Words(Notice notice, const char* what) {
  return std::string(notice == Notice::New ? "on-new " : "on-decided ") + what;
}

std::string Ending(int status) {
  return WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                           : "signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

Notifier::Notifier(Store& store, std::string command, std::chrono::seconds timeLimit, Notice notice)
    : store_(store), notice_(notice), command_(std::move(command)), timeLimit_(timeLimit) {
  for (const std::int64_t id : store_.Untold(notice_)) queue_.push_back(id);
  keptBefore_ = !queue_.empty();
  for (int i = 0; i < kAtOnce; ++i) threads_.emplace_back(&Notifier::Run, this);
}

Notifier::~Notifier() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
  std::vector<std::int64_t> untold(cutShort_.begin(), cutShort_.end());
  untold.insert(untold.end(), queue_.begin(), queue_.end());
  if (untold.empty() && !keptBefore_) return;
  try {
    store_.SetUntold(untold, notice_);
    if (!untold.empty()) log::Info("notifications kept", {{"count", untold.size()}});
  } catch (const std::exception& error) {
    log::Error("notifications lost", {{"count", untold.size()}, {"why", error.what()}});
  }
}

void Notifier::Tell(std::int64_t id) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(id);
  }
  wake_.notify_one();
}

void Notifier::Finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
}

void Notifier::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const std::int64_t id = queue_.front();
    queue_.pop_front();
    ++running_;
    lock.unlock();
    bool told = true;
    try {
      told = RunCommand(id);
    } catch (const std::exception& error) {
      log::Error(Words(notice_, "failed"), {{"id", id}, {"why", error.what()}});
    }
    lock.lock();
    if (!told) cutShort_.push_back(id);
    --running_;
    idle_.notify_all();
  }
}

bool Notifier::RunCommand(std::int64_t id) {
  const auto stored = store_.Get(id);
  if (!stored) return true;
  const std::string json = Input(*stored, notice_);
  std::vector<std::string> variables = Variables(*stored, notice_);
  std::vector<char*> environment;
  for (auto& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  // A group of its own: what the command starts ends with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/bin/sh", &actions, &attributes,
                                  const_cast<char**>(argv), environment.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  if (spawned != 0) {
    ::close(input[1]);
    throw std::runtime_error("cannot start /bin/sh");
  }
  // The input is written as the command takes it, never waiting past the
  // end; a command that does not read it is not an error (SIGPIPE is
  // ignored by the server).
  ::fcntl(input[1], F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  const auto deadline = Clock::now() + timeLimit_;
  auto stopping = [&] {
    const std::lock_guard lock(mutex_);
    return stopping_;
  };
  int status = 0;
  std::string why;
  for (Clock::time_point termAt{};;) {
    if (input[1] >= 0) {
      pollfd writable{input[1], POLLOUT, 0};
      if (::poll(&writable, 1, 0) > 0) {
        const ssize_t wrote = ::write(input[1], json.data() + sent, json.size() - sent);
        if (wrote > 0) sent += static_cast<std::size_t>(wrote);
        if (wrote < 0 && errno != EAGAIN) sent = json.size();
      }
      if (sent == json.size()) {
        ::close(input[1]);
        input[1] = -1;
      }
    }
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    const auto now = Clock::now();
    if (termAt == Clock::time_point{} && (now >= deadline || stopping())) {
      why = now >= deadline ? "time limit" : "server stopping";
      ::kill(-child, SIGTERM);
      termAt = now;
    }
    if (termAt != Clock::time_point{} && now - termAt >= kGrace) ::kill(-child, SIGKILL);
    std::this_thread::sleep_for(kPoll);
  }
  if (input[1] >= 0) ::close(input[1]);
  // What the command left behind in its group ends with it.
  ::kill(-child, SIGKILL);
  if (why == "server stopping") return false;
  if (!why.empty()) {
    log::Error(Words(notice_, "ended"),
               {{"id", id}, {"why", why}, {"seconds", timeLimit_.count()}});
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    log::Error(Words(notice_, "failed"), {{"id", id}, {"why", Ending(status)}});
  } else {
    log::Info(Words(notice_, "run"), {{"id", id}});
  }
  return true;
}

}  // namespace hq
