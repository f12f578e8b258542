#pragma once

#include <chrono>
#include <cstdint>

namespace hq {

// The bytes a connection's socket has taken in and had acknowledged, as
// the kernel counts them (TCP_INFO); zero when it cannot tell.
struct SocketBytes {
  std::uint64_t received = 0;
  std::uint64_t acknowledged = 0;
};
SocketBytes BytesOf(int socket);

// When a connection is cut. A request has `requestTimeout` from its first
// byte to being whole, however it trickles; the wait between requests on
// a connection kept alive is left to the idle timeout. An answer is never
// cut while it moves: only when less than `leastBytesPerSecond` of it were
// taken by the client over a whole `requestTimeout`.
class ConnectionTimer {
 public:
  using Clock = std::chrono::steady_clock;
  struct Limits {
    Clock::duration requestTimeout;
    std::uint64_t leastBytesPerSecond;
  };

  ConnectionTimer(SocketBytes now, Clock::time_point at) { Answered(now, at); }
  // The request is whole and its answer begins.
  void Answering(SocketBytes now, Clock::time_point at);
  // The answer is sent: waiting for the next request.
  void Answered(SocketBytes now, Clock::time_point at);
  bool Overdue(SocketBytes now, Clock::time_point at, const Limits& limits);

 private:
  enum class Phase { Waiting, Receiving, Answering };
  Phase phase_ = Phase::Waiting;
  SocketBytes mark_;
  Clock::time_point since_;
};

}  // namespace hq
