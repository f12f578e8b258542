#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "hq/council/login_gate.h"
#include "hq/intake/rate_limit.h"
#include "hq/intake/submission.h"
#include "hq/server/http.h"
#include "hq/server/page_files.h"
#include "hq/store/store.h"

namespace hq {

struct ServerSettings {
  std::string listen = "127.0.0.1:8080";
  std::filesystem::path page;  // empty: no page served
  unsigned rate = 10;          // submissions a minute from one address, 0 for no limit
  std::string proxy;           // the reverse proxy's address, whose forwarded address is taken
  IntakeLimits limits;
  unsigned connections = 64;
  unsigned perAddress = 16;
  unsigned threads = 8;          // the pool answering requests; none waits for the disk
  unsigned idleTimeout = 10;     // seconds without a byte
  unsigned requestTimeout = 30;  // seconds for a whole request, however it trickles
  unsigned sessionHours = 12;
  // Told of each application taken, once it is on the disk.
  std::function<void(std::int64_t id)> onNew;
};

// Given a request's answer, perhaps later and on another thread.
using Reply = std::function<void(Response)>;

// What the server answers, whatever carries the requests: the intake, the
// council's pages and the applicant's page.
class Headquarters {
 public:
  Headquarters(Store& store, ServerSettings settings);
  // An application is answered once its commit has returned: on the
  // store's writer thread, without a thread of the caller's waiting.
  void Handle(const Request& request, Reply reply);
  // The same, waited for.
  Response Handle(const Request& request);
  const ServerSettings& settings() const { return settings_; }
  // The most a request to `path` may send.
  std::size_t MaxBody(const std::string& path) const;

 private:
  Response Route(const Request& request);
  void Intake(const Request& request, Reply reply);
  Response Status() const;
  Response Council(const Request& request);

  Store& store_;
  ServerSettings settings_;
  RateLimit rate_;
  LoginGate login_;
  PageFiles page_;
};

}  // namespace hq
