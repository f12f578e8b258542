#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/testing/terminal_model.h"

namespace terminal {

// A program run under a pseudo-terminal as a shell with job control would
// run it (in a process group of its own in the foreground of the terminal's
// session, so that SIGTSTP stops it), or as one that no shell can stop. What it writes is read into
// a TerminalModel; how its process changes (stopped, continued, ended) is told by the small
// supervisor that stands in for the shell.
class PtySession {
 public:
  // How the program stands to the terminal's session.
  enum class Start {
    // A job of a shell with job control: its own process group in the
    // foreground, so that SIGTSTP stops it.
    Job,
    // The session's leader (exec from a login shell, setsid): no shell can
    // continue it, so the kernel does not stop it.
    SessionLeader,
    // One of a process group whose leader has gone and whose parent is
    // outside the session (setsid sh -c 'program; ...', the shell killed):
    // as unstoppable, though the program does not lead its group.
    InOrphanedGroup,
  };

  struct Options {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    int columns = 80;
    int rows = 25;
    std::filesystem::path directory = ".";  // the program's current directory
    std::vector<std::string> environment;   // NAME=value, added to the test's own
    Start start = Start::Job;
    // The largest file the program may write (RLIMIT_FSIZE), if any limit.
    std::optional<std::uint64_t> fileSizeLimit{};
    // The user the program runs as, when the test runs as root: so that
    // file permissions hold for it.
    std::optional<std::string> user{};
    // The terminal's suspend key, where not its default Ctrl-Z (0: none,
    // as `stty susp undef` leaves it).
    std::optional<cc_t> suspendKey{};
  };

  // `answers`: what the terminal answers to the program's queries.
  explicit PtySession(const Options& options, TerminalAnswers answers = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as typed on the terminal's keyboard.
  void Type(std::string_view bytes);
  // Sends as many of `bytes` as the terminal takes now, without waiting for
  // room in its input buffer; how many it took.
  std::size_t TypeWithoutWaiting(std::string_view bytes);
  // Bytes typed that the program has not read yet.
  std::size_t Unread() const;
  pid_t pid() const { return program_; }
  void Signal(int signal);
  // Closes the terminal, as closing its window does: the program is hung
  // up, and nothing more of what it writes is read.
  void Hangup();
  void Resize(int columns, int rows);
  // From now on the terminal takes nothing the program writes, as after an
  // XOFF or on a connection that has stalled: every write to it waits.
  void StopOutput();
  // Reads output until `done` holds for the screen, for at most `limit`.
  bool WaitUntil(const std::function<bool(const TerminalModel&)>& done,
                 std::chrono::milliseconds limit);
  // Reads output for `duration`.
  void Pump(std::chrono::milliseconds duration);
  // The next change of the program's process, as waitpid reports it
  // (stopped, continued, exited, killed), within `limit`.
  std::optional<int> WaitForChange(std::chrono::milliseconds limit);
  // The wait status of the program's end, within `limit`; then the rest of
  // its output has been read.
  std::optional<int> WaitForEnd(std::chrono::milliseconds limit);

  // The terminal's modes as they are now, and as they were before the
  // program started.
  termios Modes() const;
  const termios& ModesAtStart() const { return modesAtStart_; }
  const TerminalModel& screen() const { return model_; }
  TerminalModel& screen() { return model_; }
  const std::string& output() const { return output_; }

 private:
  void ReadAvailable(int timeoutMs);

  int master_ = -1;
  int slave_ = -1;
  int changes_ = -1;  // the supervisor's reports
  pid_t supervisor_ = -1;
  pid_t program_ = -1;
  termios modesAtStart_{};
  TerminalModel model_;
  std::string output_;
  std::deque<int> pendingChanges_;
  bool ended_ = false;
};

// Whether two sets of terminal modes are the same.
bool SameModes(const termios& a, const termios& b);

}  // namespace terminal
