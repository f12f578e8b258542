// kestrion-hq serve started as systemd starts a Type=notify service, told
// its notify socket and watchdog: what it sends there.

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "hq/testing/scratch_folder.h"
#include "tests/testing/child_process.h"

namespace hq {
namespace {

// A datagram socket as systemd's notify socket, at a path of its own.
class NotifySocket {
 public:
  explicit NotifySocket(const std::filesystem::path& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot bind the notify socket");
  }
  ~NotifySocket() { close(fd_); }
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;

  // The next message, or empty when none came in time.
  std::string Next(std::chrono::milliseconds within) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(within.count())) != 1) return "";
    char message[4096];
    const ssize_t got = recv(fd_, message, sizeof message, 0);
    return got > 0 ? std::string(message, static_cast<std::size_t>(got)) : "";
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

TEST(ServiceNotice, ReadyWhenListeningWatchdogWhileAnsweringStoppingAtTheEnd) {
  testing::ScratchFolder folder;
  NotifySocket notify(folder.path() / "notify");
  tests::ChildProcess server(
      tests::Launch{.argv = {KESTRION_HQ_BINARY, "serve", "--init", "--data",
                             (folder.path() / "data").string(), "--listen", "127.0.0.1:0"},
                    .environment = {"NOTIFY_SOCKET=" + (folder.path() / "notify").string(),
                                    "WATCHDOG_USEC=200000"},
                    .captureOutput = true});
  const std::string listening = server.ReadLine(std::chrono::seconds(20));
  ASSERT_NE(listening.find("listening on http://127.0.0.1:"), std::string::npos) << listening;
  EXPECT_EQ(notify.Next(std::chrono::seconds(5)), "READY=1");
  for (int beat = 0; beat < 3; ++beat)
    EXPECT_EQ(notify.Next(std::chrono::seconds(2)), "WATCHDOG=1") << beat;

  ASSERT_EQ(kill(server.pid(), SIGTERM), 0);
  std::string message;
  do {
    message = notify.Next(std::chrono::seconds(5));
  } while (message == "WATCHDOG=1");
  EXPECT_EQ(message, "STOPPING=1");
  const auto status = server.Wait(std::chrono::seconds(10));
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace hq
