/*
 * Runs a program under a pseudo-terminal so that a test can type at it, signal it and follow its
 * output and state. The constructor opens the terminal and forks a supervisor, which forks the
 * program (for one kind of start through a leader in between) and sends its process id, then its
 * wait statuses, down a pipe. ReadAvailable takes in both streams: output goes to the model, whose
 * answers are typed back, and statuses go to a queue. The waiting methods call it in short rounds,
 * so no output is read between them.
 */
#include "platform/terminal/testing/pty_session.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "tests/testing/any_user_program.h"
#include "tests/testing/child_process.h"

namespace terminal {

namespace {

pid_t supervised = -1;

// Tells `reports` the program's process, then each change of it as waitpid
// reports it, until it ends; then ends itself. A hang-up of the terminal is
// passed on to the program, as a shell passes it on to its jobs.
[[noreturn]] void Supervise(pid_t program, int reports) {
  // Set before the handler is installed: with the initial -1, kill would send SIGHUP to every
  // process it may signal.
  supervised = program;
  struct sigaction passOn {};
  passOn.sa_handler = [](int) { kill(supervised, SIGHUP); };
  sigemptyset(&passOn.sa_mask);
  // The flags lack SA_RESTART, so a hang-up can break off the waitpid below with EINTR; the loop
  // then waits again.
  sigaction(SIGHUP, &passOn, nullptr);
  [[maybe_unused]] ssize_t n = write(reports, &program, sizeof program);
  for (;;) {
    int status = 0;
    if (waitpid(program, &status, WUNTRACED | WCONTINUED) < 0) {
      if (errno == EINTR) continue;
      _exit(1);
    }
    n = write(reports, &status, sizeof status);
    if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
  }
}

// In the child that becomes the program: where the start puts it in the
// terminal's session, the terminal as its standard streams, its file-size
// limit, no core files.
// The user the program runs as: looked up before the fork, where it is safe to.
struct User {
  uid_t uid;
  gid_t gid;
};

[[noreturn]] void BecomeProgram(int slave, const PtySession::Options& options,
                                const tests::PreparedLaunch& program,
                                const std::optional<User>& user) {
  switch (options.start) {
    case PtySession::Start::Job:
      // The supervisor makes the same call for this process, so the group exists whichever of the
      // two runs first.
      setpgid(0, 0);
      // A background group that calls tcsetpgrp gets SIGTTOU, which would stop it here. The
      // default is restored afterwards because an ignored signal stays ignored across exec.
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(slave, getpid());
      signal(SIGTTOU, SIG_DFL);
      break;
    case PtySession::Start::SessionLeader:
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      break;
    case PtySession::Start::InOrphanedGroup:
      break;  // in the group of the leader that started it
  }
  for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
  if (slave > 2) close(slave);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (options.fileSizeLimit) {
    rlimit fileSize{};
    getrlimit(RLIMIT_FSIZE, &fileSize);
    fileSize.rlim_cur = static_cast<rlim_t>(*options.fileSizeLimit);
    setrlimit(RLIMIT_FSIZE, &fileSize);
  }
  if (user) {
    // Groups before user: once setuid has given up root, the group calls would be refused. If
    // setgid or setuid fails, the child ends with 126 rather than run the program as the wrong
    // user.
    setgroups(0, nullptr);
    if (setgid(user->gid) != 0 || setuid(user->uid) != 0) _exit(126);
  }
  program.Exec();
}

// The program in the process group of a session's leader that waits for it,
// as `setsid sh -c 'program; ...'` runs it; the leader supervises it.
[[noreturn]] void BecomeLeaderOfProgram(int slave, const PtySession::Options& options, int reports,
                                        const tests::PreparedLaunch& program,
                                        const std::optional<User>& user) {
  // The leader's parent, the supervisor, is in another session, and the program's parent is in the
  // group itself; that is what makes the group orphaned.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  const pid_t child = fork();
  if (child == 0) {
    close(reports);
    BecomeProgram(slave, options, program, user);
  }
  Supervise(child, reports);
}

}  // namespace

PtySession::PtySession(const Options& options, TerminalAnswers answers)
    : model_(options.columns, options.rows, answers) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // Done before modesAtStart_ is recorded, so a changed suspend key is part of the state the
  // program has to give back.
  if (options.suspendKey) {
    termios modes = Modes();
    modes.c_cc[VSUSP] = *options.suspendKey;
    tcsetattr(slave_, TCSANOW, &modes);
  }
  modesAtStart_ = Modes();
  std::optional<User> user;
  if (options.user && geteuid() == 0) {
    const passwd* found = getpwnam(options.user->c_str());
    if (found == nullptr) throw std::runtime_error("no user " + *options.user);
    user = User{found->pw_uid, found->pw_gid};
  }
  int reports[2];
  if (pipe(reports) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> arguments = {
      (user ? tests::AnyUserProgram(options.program) : options.program).string()};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  const tests::PreparedLaunch launch(tests::Launch{
      .argv = arguments, .environment = options.environment, .directory = options.directory});

  supervisor_ = fork();
  if (supervisor_ == 0) {
    // The supervisor: a session leader with the terminal, as a shell is,
    // unless the program's session is to be another.
    close(master_);
    close(reports[0]);
    setsid();
    // The terminal has to belong to this session before the program is forked, or the program's
    // tcsetpgrp would fail.
    if (options.start == Start::Job) ioctl(slave_, TIOCSCTTY, 0);
    if (options.start == Start::InOrphanedGroup) {
      const pid_t leader = fork();
      if (leader == 0) BecomeLeaderOfProgram(slave_, options, reports[1], launch, user);
      waitpid(leader, nullptr, 0);
      _exit(0);
    }
    const pid_t program = fork();
    if (program == 0) {
      close(reports[1]);
      BecomeProgram(slave_, options, launch, user);
    }
    if (options.start == Start::Job) setpgid(program, program);
    Supervise(program, reports[1]);
  }
  // With this copy of the write end closed, the read below sees end of file instead of blocking if
  // the supervising side dies without a report.
  close(reports[1]);
  changes_ = reports[0];
  if (read(changes_, &program_, sizeof program_) != sizeof program_) {
    throw std::runtime_error("no program started");
  }
}

// A program not yet known to have ended is killed. Once WaitForEnd has seen the end, the id may
// belong to another process, so no signal is sent. The supervisor exits after it has reported the
// end, so waiting for it also waits for the program.
PtySession::~PtySession() {
  if (!ended_) {
    kill(program_, SIGKILL);
    kill(program_, SIGCONT);
  }
  waitpid(supervisor_, nullptr, 0);
  close(changes_);
  close(master_);
  close(slave_);
}

void PtySession::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::size_t PtySession::TypeWithoutWaiting(std::string_view bytes) {
  const int flags = fcntl(master_, F_GETFL);
  // O_NONBLOCK turns a full input buffer into a failed write, which ends the loop; the old flags
  // are put back so that Type waits again.
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  fcntl(master_, F_SETFL, flags);
  return sent;
}

std::size_t PtySession::Unread() const {
  int bytes = 0;
  ioctl(slave_, FIONREAD, &bytes);
  return static_cast<std::size_t>(bytes);
}

void PtySession::Signal(int signal) {
  kill(program_, signal);
}

void PtySession::Hangup() {
  close(master_);
  // poll skips a negative descriptor, so ReadAvailable goes on collecting status reports after the
  // terminal is closed.
  master_ = -1;
}

void PtySession::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  model_.Resize(columns, rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::StopOutput() {
  tcflow(slave_, TCOOFF);
}

// One round takes at most one chunk of output and one status; whatever else is waiting stays for
// the next call.
void PtySession::ReadAvailable(int timeoutMs) {
  std::array<pollfd, 2> fds{{{master_, POLLIN, 0}, {changes_, POLLIN, 0}}};
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
  if ((fds[0].revents & POLLIN) != 0) {
    std::array<char, 4096> buffer;
    const ssize_t n = read(master_, buffer.data(), buffer.size());
    if (n > 0) {
      const std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
      output_ += bytes;
      model_.Feed(bytes);
      const std::string answers = model_.TakeAnswers();
      if (!answers.empty()) Type(answers);
    }
  }
  if ((fds[1].revents & POLLIN) != 0) {
    int status = 0;
    if (read(changes_, &status, sizeof status) == sizeof status) pendingChanges_.push_back(status);
  }
}

bool PtySession::WaitUntil(const std::function<bool(const TerminalModel&)>& done,
                           std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Tested before the deadline, so a condition that already holds succeeds even with a limit of
  // zero.
  while (!done(model_)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ReadAvailable(10);
  }
  return true;
}

void PtySession::Pump(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < deadline) ReadAvailable(10);
}

std::optional<int> PtySession::WaitForChange(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (pendingChanges_.empty()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    ReadAvailable(10);
  }
  const int status = pendingChanges_.front();
  pendingChanges_.pop_front();
  return status;
}

// Stops and continues met on the way are taken from the queue and dropped, so WaitForChange cannot
// return them later. All rounds share one deadline; once it is past, the remaining wait is clamped
// to zero.
std::optional<int> PtySession::WaitForEnd(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const std::optional<int> status = WaitForChange(std::max(left, std::chrono::milliseconds(0)));
    if (!status) return std::nullopt;
    if (WIFEXITED(*status) || WIFSIGNALED(*status)) {
      ended_ = true;
      // What it wrote last is still in the terminal.
      for (;;) {
        // This process keeps slave_ open, so the program's end does not hang up the master; 100 ms
        // without output is taken as the end of it.
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) break;
        ReadAvailable(0);
      }
      return status;
    }
  }
}

termios PtySession::Modes() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

// Compared field by field, since memcmp over the whole struct would also compare padding.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace terminal
