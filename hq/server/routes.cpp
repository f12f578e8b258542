#include "hq/server/routes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <string>

namespace hq {

std::size_t FormBytes(const ServerSettings&) {
  return 64 * 1024;
}
std::size_t IntakeBytes(const ServerSettings& settings) {
  return MaxBodyBytes(settings.limits);
}

std::int64_t SessionSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<std::int64_t> PositiveNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::string CouncilCookie(std::string_view name, std::string_view value, std::int64_t maxAge,
                          bool overTls) {
  return std::string(name) + "=" + std::string(value) +
         "; Path=/council; Max-Age=" + std::to_string(maxAge) + "; HttpOnly; SameSite=Strict" +
         (overTls ? "; Secure" : "");
}

namespace {

using enum Access;

// A new route is one row here and one handler; a council page or action
// that needs a member is kMember, which checks the session and, for a
// POST, its CSRF token before the handler is called; the login is kLogin,
// which checks its form's token against its pre-session cookie.
constexpr std::array kTable = {
    Route{"POST", "/api/applications", PostApplication, kApi, IntakeBytes},
    Route{"GET", "/api/hq", HqStatus, kApi, FormBytes},
    Route{"GET", "/api/status/{receipt}", ApiStatus, kApi, FormBytes},
    Route{"GET", "/status", StatusForm, kCouncil, FormBytes},
    // The page ships an hq.json saying that no headquarters serves it;
    // served here, the page learns this headquarters' status in its place.
    Route{"GET", "/hq.json", HqStatus, kApi, FormBytes},
    Route{"GET", "/council/style.css", StyleSheet, kCouncil, FormBytes},
    Route{"GET", "/council/login", LoginForm, kLogin, FormBytes},
    Route{"POST", "/council/login", LogIn, kLogin, FormBytes},
    Route{"POST", "/council/logout", LogOut, kMember, FormBytes},
    Route{"GET", "/council", ListApplications, kMember, FormBytes},
    Route{"GET", "/council/", ListApplications, kMember, FormBytes},
    Route{"GET", "/council/applications/{id}", ShowApplication, kMember, FormBytes},
    Route{"GET", "/council/applications/{id}/report", DownloadReport, kMember, FormBytes},
    Route{"GET", "/council/applications/{id}/packet", DownloadPacket, kMember, FormBytes},
    Route{"POST", "/council/applications/{id}/decision", Decide, kMember, FormBytes},
    Route{"POST", "/council/applications/{id}/erase", EraseApplication, kMember, FormBytes},
    Route{"GET", "/{file}", PageFile, kPage, FormBytes},
};

// A council route that changes something is a member's, so that its
// session and CSRF token are checked; the login alone is open, with its
// own form's token checked.
constexpr bool OpenOnlyToRead(const Route& route) {
  return route.access != kCouncil || route.method == "GET";
}
constexpr bool LoginIsTheLogin(const Route& route) {
  return route.access != kLogin || route.pattern == "/council/login";
}
static_assert(std::ranges::all_of(kTable, OpenOnlyToRead));
static_assert(std::ranges::all_of(kTable, LoginIsTheLogin));

}  // namespace

const std::span<const Route> kRoutes = kTable;

}  // namespace hq
