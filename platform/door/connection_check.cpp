/*
 * Asks the system about a descriptor step by step and returns the first reason that rules it out,
 * or nothing when it passes them all.
 */
#include "platform/door/connection_check.h"

#include <sys/socket.h>
#include <sys/stat.h>

namespace door {

std::optional<std::string> WhyNotAConnection(int fd) {
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) return "is not open";
  if (!S_ISSOCK(status.st_mode)) return "is not a socket";
  int listening = 0;
  socklen_t size = sizeof listening;
  // Asked before the peer, because a listening socket has none and would otherwise be reported as
  // merely not connected.
  if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening != 0) {
    return "is a listening socket";
  }
  int type = 0;
  // getsockopt writes the length it used back into `size`, so it is set anew for the second call.
  size = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) {
    return "is not a stream socket";
  }
  sockaddr_storage peer{};
  socklen_t peerSize = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
    return "is not connected";
  }
  return std::nullopt;
}

}  // namespace door
