/*
 * Runs a command as a telnet server by letting systemd-socket-activate listen on a loopback port
 * and start it for each connection, with the connection as its standard input and output. One
 * constructor builds the door's command line and hands it to the other, which picks the port,
 * forks and launches. Neither waits for the listener, so a caller has to retry its connection at
 * first.
 */
#include "platform/door/testing/telnet_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/testing/child_process.h"

namespace door::testing {

namespace {

// A loopback port no one listens on now.
std::uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, which lets the kernel choose one; getsockname then tells which.
  bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace

TelnetService::TelnetService(const std::filesystem::path& program,
                             const std::filesystem::path& reports,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& log)
    : TelnetService(
          [&] {
            std::vector<std::string> command = {program.string(), "--telnet", "--reports",
                                                reports.string()};
            command.insert(command.end(), arguments.begin(), arguments.end());
            return command;
          }(),
          log) {}

TelnetService::TelnetService(const std::vector<std::string>& command,
                             const std::filesystem::path& log)
    : port_(FreePort()) {
  std::vector<std::string> argv = {"systemd-socket-activate", "--inetd", "-a", "-l",
                                   "127.0.0.1:" + std::to_string(port_)};
  argv.insert(argv.end(), command.begin(), command.end());
  const tests::PreparedLaunch launch({.argv = argv});
  const std::string logName = log.empty() ? "/dev/null" : log.string();
  pid_ = fork();
  if (pid_ == 0) {
    // Done in the child and again in the parent, so the group exists whichever runs first.
    setpgid(0, 0);
    // The service's own lines and the callers' share it.
    const int logFd = open(logName.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(logFd, STDERR_FILENO);
    launch.Exec();
  }
  setpgid(pid_, pid_);
}

TelnetService::~TelnetService() {
  // The negative number signals the whole group, which reaches the processes started for
  // connections as well as the listener.
  kill(-pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace door::testing
