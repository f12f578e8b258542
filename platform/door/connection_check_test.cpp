/*
 * Tries WhyNotAConnection on real descriptors: a socket pair and an accepted loopback connection
 * that must pass, then one or more descriptors for each reason to refuse.
 */
#include "platform/door/connection_check.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace door {
namespace {

// A descriptor closed when the test lets go of it.
struct Descriptor {
  explicit Descriptor(int value) : fd(value) {}
  ~Descriptor() {
    // A failed socket or open leaves -1 here, which must not be closed.
    if (fd >= 0) close(fd);
  }
  // A copy would close the same descriptor a second time, perhaps after its number had been given
  // to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd;
};

// The port stays 0, so that bind lets the system pick a free one and the test cannot clash with a
// port in use.
sockaddr_in Loopback() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

TEST(ConnectionCheck, OnlyAConnectedStreamSocketIsACallersConnection) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const Descriptor a(pair[0]), b(pair[1]);
  EXPECT_EQ(WhyNotAConnection(a.fd), std::nullopt);

  // A TCP connection accepted on the loopback, as inetd hands one over.
  const Descriptor listening(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address = Loopback();
  ASSERT_EQ(bind(listening.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listening.fd, 1), 0);
  socklen_t size = sizeof address;
  // Overwrites `address` with the port the system picked, which both connects below need.
  ASSERT_EQ(getsockname(listening.fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const Descriptor client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // Returns before accept4 is called, since the system completes the connection in the listening
  // queue; one thread can play both ends.
  ASSERT_EQ(connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const Descriptor accepted(accept4(listening.fd, nullptr, nullptr, SOCK_CLOEXEC));
  EXPECT_EQ(WhyNotAConnection(accepted.fd), std::nullopt);

  EXPECT_EQ(WhyNotAConnection(listening.fd), "is a listening socket");
  const Descriptor unconnected(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  EXPECT_EQ(WhyNotAConnection(unconnected.fd), "is not connected");
  // Even connected, a datagram socket is no caller's line.
  const Descriptor udp(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  // For a datagram socket this only records the peer, so getpeername would succeed and the socket
  // type alone must rule it out.
  ASSERT_EQ(connect(udp.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(WhyNotAConnection(udp.fd), "is not a stream socket");
  const Descriptor file(open("/dev/null", O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(WhyNotAConnection(file.fd), "is not a socket");
  EXPECT_EQ(WhyNotAConnection(-1), "is not open");
  // Counts on the test process having no descriptor with so high a number; unlike -1, this one
  // gets as far as fstat.
  EXPECT_EQ(WhyNotAConnection(1000), "is not open");
}

}  // namespace
}  // namespace door
