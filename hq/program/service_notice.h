#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace hq {

// What systemd is told of a server it started with Type=notify: READY=1
// once it listens with its store open, STOPPING=1 as it ends, and, when
// the unit sets WatchdogSec=, WATCHDOG=1 each half period for as long as
// the server answers a request of its own: a server whose serving threads
// hang is restarted. Nothing is sent when systemd did not start it.
class ServiceNotice {
 public:
  // `url` answers a GET while the server is well (its /api/hq).
  explicit ServiceNotice(std::string url);
  ~ServiceNotice();
  ServiceNotice(const ServiceNotice&) = delete;
  ServiceNotice& operator=(const ServiceNotice&) = delete;

  void Stopping();

 private:
  void Watch(std::uint64_t periodMicroseconds);

  std::string url_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace hq
