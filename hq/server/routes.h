#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "hq/council/login_gate.h"
#include "hq/intake/rate_limit.h"
#include "hq/server/http.h"
#include "hq/server/page_files.h"
#include "hq/server/server_settings.h"
#include "hq/store/store.h"

// The headquarters' routes: one table of what answers which method and
// path, and the handlers it names, each a plain function of one call.

namespace hq {

// Who may use a route, and so what is checked before its handler runs.
enum class Access {
  kApi,      // programs: refusals in JSON
  kPage,     // the applicant's page
  kCouncil,  // a council page open to anyone, to read; the council's headers
  kLogin,    // the login form and its POST: a pre-session cookie given with the
             // form, and on any method but GET the form's token against it
  kMember,   // a council page of a logged-in member: the session resolved
             // first, and on any method but GET the session's CSRF token
};

// A member's session, resolved from its cookie; or, on a kLogin route,
// the login's pre-session, with no member.
struct Session {
  std::string token;
  std::string member;
  std::string csrf;  // what the session's forms carry
};

// What a handler is given: the request, what the headquarters holds, the
// session of a kMember route, and the {id} of the path; for the time of
// the handler's call.
struct Call {
  const Request& request;
  Store& store;
  const ServerSettings& settings;
  RateLimit& rate;
  RateLimit& lookups;  // of receipts, per address as the intake's
  LoginGate& login;
  const PageFiles& page;
  const Session& session;
  std::int64_t id = 0;
};

using Handler = Response (*)(const Call&);
// A handler whose answer comes later, on another thread, given to the
// reply once: the intake's, once the store has kept the application.
using DeferredHandler = void (*)(const Call&, Reply reply);

struct Route {
  std::string_view method;  // a GET route answers HEAD too
  // Segments between slashes: literal, "{id}" a positive number, "{file}"
  // a file of the applicant's page, "{receipt}" any one segment.
  std::string_view pattern;
  std::variant<Handler, DeferredHandler> handler;
  Access access;
  std::size_t (*bodyLimit)(const ServerSettings&);
};

// The table, in the order it is matched.
extern const std::span<const Route> kRoutes;

// Body limits: a council form's (and any route's without a body), and the
// intake's, from its settings.
std::size_t FormBytes(const ServerSettings& settings);
std::size_t IntakeBytes(const ServerSettings& settings);

// Now, in seconds since 1970, as the store times the sessions.
std::int64_t SessionSeconds();

// A decimal number above 0 and nothing else, as an {id} or a query's.
std::optional<std::int64_t> PositiveNumber(std::string_view text);

inline constexpr std::string_view kSessionCookie = "kestrion_hq_session";
// The login form's pre-session: what its CSRF token is made from.
inline constexpr std::string_view kLoginCookie = "kestrion_hq_login";
inline constexpr std::int64_t kLoginCookieSeconds = 3600;

// A council cookie's Set-Cookie value: HttpOnly, SameSite=Strict, for
// /council alone, and Secure when the request came over TLS.
std::string CouncilCookie(std::string_view name, std::string_view value, std::int64_t maxAge,
                          bool overTls);

// The handlers.
void PostApplication(const Call& call, Reply reply);
Response HqStatus(const Call& call);
Response PageFile(const Call& call);
Response StyleSheet(const Call& call);
Response LoginForm(const Call& call);
Response LogIn(const Call& call);
Response LogOut(const Call& call);
Response ListApplications(const Call& call);
Response ShowApplication(const Call& call);
Response DownloadReport(const Call& call);
Response DownloadPacket(const Call& call);
Response Decide(const Call& call);
Response EraseApplication(const Call& call);
Response StatusForm(const Call& call);
Response ApiStatus(const Call& call);

}  // namespace hq
