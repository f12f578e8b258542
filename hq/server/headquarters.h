#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hq/council/login_gate.h"
#include "hq/intake/rate_limit.h"
#include "hq/server/http.h"
#include "hq/server/page_files.h"
#include "hq/server/routes.h"
#include "hq/server/server_settings.h"
#include "hq/store/store.h"

namespace hq {

// What the server answers, whatever carries the requests: the intake, the
// council's pages and the applicant's page, by the table of routes.
class Headquarters {
 public:
  Headquarters(Store& store, ServerSettings settings);
  // An application is answered once its commit has returned: on the
  // thread where the store tells its outcomes, without a thread of the
  // caller's waiting.
  void Handle(const Request& request, Reply reply);
  // The same, waited for.
  Response Handle(const Request& request);
  const ServerSettings& settings() const { return settings_; }
  // The most a request may send: its route's limit.
  std::size_t MaxBody(std::string_view method, std::string_view path) const;

 private:
  struct Match {
    const Route* route = nullptr;  // none for the method, or the path unknown
    std::int64_t id = 0;
    std::optional<Access> access;  // of the path's routes; none for a path unknown
    std::string allowed;           // the path's methods, when none is this one
  };
  Match Find(std::string_view method, std::string_view path) const;
  bool Matches(std::string_view pattern, std::string_view path, std::int64_t& id) const;
  void Run(const Request& request, const Match& match, Reply reply);
  std::optional<Session> SessionOf(const Request& request);

  Store& store_;
  ServerSettings settings_;
  RateLimit rate_;
  RateLimit lookups_;
  LoginGate login_;
  PageFiles page_;
};

}  // namespace hq
