/*
 * Starts a door program in a child process and plays the caller at the other end of its line. The
 * constructor makes the descriptors, forks and places the door's ends where it expects them; the
 * parent keeps the opposite ends. ReadFor is where all output comes in, feeding the screen and the
 * kept text, and both waiting methods are loops around it. A descriptor of -1 means closed
 * throughout, and status_ is set once the child has been reaped.
 */
#include "platform/door/testing/door_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "tests/testing/child_process.h"

namespace door::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, since poll takes a negative timeout as waiting without end.
int Remaining(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The -1 makes a second call harmless; the old number may by then belong to another file.
void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

DoorSession::DoorSession(const Options& options) {
  int line[2] = {-1, -1};       // socket: [test, door]
  int input[2] = {-1, -1};      // standard streams: the door reads [0]
  int output[2] = {-1, -1};     // the door writes [1]
  int errorPipe[2] = {-1, -1};  // the door's standard error
  if (options.line == Line::Socket) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0) {
      throw std::runtime_error("socketpair");
    }
    if (options.socketBuffer > 0) {
      for (const int end : line) {
        setsockopt(end, SOL_SOCKET, SO_SNDBUF, &options.socketBuffer, sizeof options.socketBuffer);
        setsockopt(end, SOL_SOCKET, SO_RCVBUF, &options.socketBuffer, sizeof options.socketBuffer);
      }
    }
  } else if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  if (pipe2(errorPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

  std::vector<std::string> argv{options.program.string()};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  // Built before the fork, so that the child has only descriptors to arrange before Exec.
  const tests::PreparedLaunch program(tests::Launch{.argv = argv});

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Every end is first moved out of the way of the descriptors it is to
    // become, which it may hold already.
    const auto away = [](int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 100); };
    // The copy gets the lowest free number from 100 up. Had the error pipe's end been descriptor
    // 5, the dup2 onto kSocketHandle would have closed it before it became standard error.
    const int errors = away(errorPipe[1]);
    if (options.handOver >= 0) {
      const int given = away(options.handOver);
      // dup2 leaves the new descriptor without close-on-exec, so these numbers outlive the exec
      // while the copies from 100 up close.
      dup2(given, kSocketHandle);
      dup2(given, STDIN_FILENO);
      dup2(given, STDOUT_FILENO);
    } else if (options.line == Line::Socket) {
      const int door = away(line[1]);
      // Keeps a socket door from reading or writing the test's own standard streams.
      const int devNull = away(open("/dev/null", O_RDWR | O_CLOEXEC));
      dup2(door, kSocketHandle);
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
    } else {
      const int in = away(input[0]);
      const int out = away(output[1]);
      dup2(in, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
    }
    dup2(errors, STDERR_FILENO);
    program.Exec();
  }
  if (options.line == Line::Socket) {
    // The parent has to give up the door's end, or its own copy would hold the line open and no
    // end of file would come when the door exits.
    close(line[1]);
    toDoor_ = fromDoor_ = line[0];
  } else {
    close(input[0]);
    close(output[1]);
    toDoor_ = input[1];
    fromDoor_ = output[0];
  }
  close(errorPipe[1]);
  errorsFromDoor_ = errorPipe[0];
}

DoorSession::~DoorSession() {
  // Without a status the child is not yet reaped, so pid_ still names it. After reaping, the
  // number could be another process's.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  HangUp();
  CloseIfOpen(errorsFromDoor_);
}

bool DoorSession::Type(std::string_view bytes) {
  while (!bytes.empty() && toDoor_ >= 0) {
    // Tried first on either kind of line, because MSG_NOSIGNAL turns a closed peer into an error
    // instead of SIGPIPE. A pipe answers ENOTSOCK and gets the bytes through write.
    const ssize_t n = send(toDoor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) {
      const ssize_t written = write(toDoor_, bytes.data(), bytes.size());
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return toDoor_ >= 0;
}

void DoorSession::HangUp() {
  // On a socket line both name one descriptor, which must be closed only once.
  if (fromDoor_ == toDoor_) fromDoor_ = -1;
  CloseIfOpen(toDoor_);
  CloseIfOpen(fromDoor_);
}

void DoorSession::ReadFor(std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  // poll skips entries with a negative descriptor, so a stream already closed can stay in the
  // array.
  std::array<pollfd, 2> fds{{{fromDoor_, POLLIN, 0}, {errorsFromDoor_, POLLIN, 0}}};
  if (poll(fds.data(), fds.size(), Remaining(end)) <= 0) return;
  std::array<char, 65536> buffer{};
  // Any event leads to a read, not POLLIN alone: a hang-up is noticed by read returning 0.
  if (fds[0].revents != 0) {
    const ssize_t n = read(fromDoor_, buffer.data(), buffer.size());
    if (n > 0) {
      received_.append(buffer.data(), static_cast<std::size_t>(n));
      screen_.Feed({buffer.data(), static_cast<std::size_t>(n)});
    } else if (n == 0 || errno != EINTR) {
      // The door has closed its end.
      if (fromDoor_ == toDoor_) toDoor_ = -1;
      CloseIfOpen(fromDoor_);
    }
  }
  if (fds[1].revents != 0) {
    const ssize_t n = read(errorsFromDoor_, buffer.data(), buffer.size());
    if (n > 0) {
      errors_.append(buffer.data(), static_cast<std::size_t>(n));
    } else {
      CloseIfOpen(errorsFromDoor_);
    }
  }
}

bool DoorSession::WaitUntil(const std::function<bool(const terminal::TerminalModel&)>& done,
                            std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done(screen_)) {
    if (Clock::now() >= end) return false;
    // With both streams closed the screen can no longer change, so waiting out the limit would be
    // pointless.
    if (fromDoor_ < 0 && errorsFromDoor_ < 0) return done(screen_);
    ReadFor(std::chrono::milliseconds(Remaining(end)));
  }
  return true;
}

std::optional<int> DoorSession::WaitForExit(std::chrono::milliseconds limit, bool read) {
  const auto end = Clock::now() + limit;
  while (!status_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= end) return std::nullopt;
    if (read && (fromDoor_ >= 0 || errorsFromDoor_ >= 0)) {
      // Slices of at most 10 ms let the exit be noticed soon, while reading keeps the door from
      // blocking on a full buffer.
      ReadFor(std::chrono::milliseconds(std::min(Remaining(end), 10)));
    } else {
      usleep(1000);
    }
  }
  // What was sent before the end is still to be read.
  while (fromDoor_ >= 0 || errorsFromDoor_ >= 0) {
    // Runs even when `read` is false. The stop after a quiet round past the deadline is needed
    // because a process that inherited the door's descriptors can hold back the end of file.
    const std::size_t before = received_.size() + errors_.size();
    ReadFor(std::chrono::milliseconds(100));
    if (received_.size() + errors_.size() == before && Clock::now() >= end) break;
  }
  return status_;
}

std::string DropFileText(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CR LF too; no lines give an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace door::testing
