#pragma once

#include <chrono>
#include <string>

namespace hq::testing {

// A TCP connection to a server given by its URL (http://HOST:PORT), for
// sending bytes no HTTP client would send and reading what comes back.
class RawConnection {
 public:
  // `receiveBuffer`: bytes of the socket's receive buffer, set before
  // connecting (for a slow reader), 0 for the system's; `from`: the
  // loopback address to connect from (127.0.0.1 unless told).
  explicit RawConnection(const std::string& url, int receiveBuffer = 0,
                         const char* from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Send(const std::string& bytes);
  // What arrives until the server closes, or until nothing more has come
  // for `quiet`; `closed` tells which.
  std::string ReadAll(std::chrono::milliseconds quiet, bool* closed = nullptr);
  // Up to `most` bytes, waiting at most `wait`: empty at the end or when nothing came.
  std::string Read(std::size_t most, std::chrono::milliseconds wait);

 private:
  int socket_ = -1;
};

}  // namespace hq::testing
