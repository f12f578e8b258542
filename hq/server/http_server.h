#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "hq/server/body_budget.h"
#include "hq/server/connection_timer.h"
#include "hq/server/headquarters.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace hq {

// The headquarters served over HTTP by GNU libmicrohttpd: a pool of
// threads, limits on connections (in all and from one address), on header
// memory and on each body, and the timeouts: an idle connection is closed
// by libmicrohttpd, and one whose request has not come whole within the
// request timeout of its first byte, however it trickles, or whose answer
// has stopped moving, is cut off here (see ConnectionTimer).
class HttpServer {
 public:
  explicit HttpServer(Headquarters& headquarters);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  std::uint16_t port() const { return port_; }

  // For libmicrohttpd's callbacks.
  Headquarters& headquarters() { return headquarters_; }
  BodyBudget& bodies() { return bodies_; }
  void Opened(MHD_Connection* connection, int socket);
  void Closed(MHD_Connection* connection);
  void Answering(MHD_Connection* connection);
  // A request carried X-Forwarded-For from `address`, which --proxy does
  // not name: warned of once, as a proxy left unnamed makes everyone one
  // client to the rate and the login throttle.
  void ForwardedByUnnamed(const std::string& address);
  void RequestDone(MHD_Connection* connection);
  // A connection waiting for its answer, and resumed when it is there
  // (from any thread).
  void Suspend(MHD_Connection* connection);
  void Resume(MHD_Connection* connection);

 private:
  void WatchSlowClients();

  Headquarters& headquarters_;
  BodyBudget bodies_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;

  struct Open {
    int socket;
    ConnectionTimer timer;
  };
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::map<MHD_Connection*, Open> open_;
  std::thread watcher_;
  std::once_flag forwardedWarning_;

  std::mutex suspendedMutex_;
  std::condition_variable resumed_;
  unsigned suspended_ = 0;
};

}  // namespace hq
