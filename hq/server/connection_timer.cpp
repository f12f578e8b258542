#include "hq/server/connection_timer.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace hq {

SocketBytes BytesOf(int socket) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (socket < 0 || ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return {};
  return {info.tcpi_bytes_received, info.tcpi_bytes_acked};
}

void ConnectionTimer::Answering(SocketBytes now, Clock::time_point at) {
  phase_ = Phase::Answering;
  mark_ = now;
  since_ = at;
}

void ConnectionTimer::Answered(SocketBytes now, Clock::time_point at) {
  phase_ = Phase::Waiting;
  mark_ = now;
  since_ = at;
}

bool ConnectionTimer::Overdue(SocketBytes now, Clock::time_point at, const Limits& limits) {
  switch (phase_) {
    case Phase::Waiting:
      if (now.received > mark_.received) {
        phase_ = Phase::Receiving;
        since_ = at;
      }
      return false;
    case Phase::Receiving:
      return at - since_ > limits.requestTimeout;
    case Phase::Answering: {
      if (at - since_ < limits.requestTimeout) return false;
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at - since_).count();
      if (now.acknowledged - mark_.acknowledged <
          limits.leastBytesPerSecond * static_cast<std::uint64_t>(seconds))
        return true;
      mark_ = now;
      since_ = at;
      return false;
    }
  }
  return false;
}

}  // namespace hq
