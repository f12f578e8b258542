#include <charconv>
#include <chrono>
#include <optional>

#include "hq/council/credentials.h"
#include "hq/council/form_fields.h"
#include "hq/council/pages.h"
#include "hq/report/cp437.h"
#include "hq/server/headquarters.h"
#include "hq/store/packet.h"

// The council's pages under /council/: a session from the login, a CSRF
// token on every form that changes something.

namespace hq {
namespace {

constexpr std::string_view kCookie = "kestrion_hq_session";
constexpr std::size_t kMaxNote = 4000;
constexpr std::int64_t kPageRows = 200;

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Response Html(int status, std::string body) {
  return {status, "text/html; charset=utf-8", std::move(body), {}};
}

Response LoginRefused(LoginGate::Outcome outcome) {
  if (outcome == LoginGate::Outcome::Throttled)
    return Html(429, LoginPage("Too many failed logins. Try again in a quarter of an hour."));
  if (outcome == LoginGate::Outcome::Busy)
    return Html(503, LoginPage("Too many logins at once. Try again in a moment."));
  return Html(403, LoginPage("Wrong name or password."));
}

std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::string SessionCookie(std::string_view token, std::int64_t maxAge, bool overTls) {
  return std::string(kCookie) + "=" + std::string(token) +
         "; Path=/council; Max-Age=" + std::to_string(maxAge) + "; HttpOnly; SameSite=Strict" +
         (overTls ? "; Secure" : "");
}

// The name under which a download is saved: the plain name alone.
std::string Attachment(const std::string& name) {
  return "attachment; filename=\"" + PlainWorkName(name) + "\"";
}

// The first `most` bytes of a UTF-8 text, not cutting a character.
std::string Cut(const std::string& text, std::size_t most) {
  if (text.size() <= most) return text;
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
  return text.substr(0, most);
}

struct Session {
  std::string token;
  std::string member;
};

}  // namespace

Response Headquarters::Council(const Request& request) {
  Response response = [&]() -> Response {
    if (request.path == "/council/style.css")
      return {200, "text/css; charset=utf-8", std::string(kCouncilStyleSheet), {}};
    const bool post = request.method == "POST";
    if (!post && request.method != "GET" && request.method != "HEAD")
      return Html(405, MessagePage("Not allowed", "That method is not used here."));

    if (request.path == "/council/login") {
      if (!post) return Html(200, LoginPage(""));
      const auto fields = ParseFormFields(request.body);
      const std::string name = fields.contains("name") ? fields.at("name") : "";
      const std::string password = fields.contains("password") ? fields.at("password") : "";
      const auto login = login_.Check(name, password, request.address);
      if (login.outcome != LoginGate::Outcome::Right) {
        Response refused = LoginRefused(login.outcome);
        if (login.retryAfterSeconds)
          refused.headers.emplace_back("Retry-After", std::to_string(login.retryAfterSeconds));
        return refused;
      }
      const std::string token = NewToken();
      const std::int64_t lifetime = std::int64_t{settings_.sessionHours} * 3600;
      store_.AddSession(TokenHash(token), name, Now(), Now() + lifetime);
      Response redirect = Redirect("/council/");
      redirect.headers.emplace_back("Set-Cookie", SessionCookie(token, lifetime, request.overTls));
      return redirect;
    }

    const auto cookies = ParseCookies(request.Header("cookie"));
    std::optional<Session> session;
    if (const auto cookie = cookies.find(std::string(kCookie)); cookie != cookies.end()) {
      if (auto member = store_.SessionMember(TokenHash(cookie->second), Now()))
        session = Session{cookie->second, std::move(*member)};
    }
    if (!session) {
      if (post)
        return Html(403, MessagePage("Not logged in", "Log in first; nothing was changed."));
      return Redirect("/council/login");
    }
    const std::string csrf = CsrfToken(session->token);
    const auto fields = post ? ParseFormFields(request.body) : std::map<std::string, std::string>();
    if (post && (!fields.contains("csrf") || !SameSecret(fields.at("csrf"), csrf)))
      return Html(403,
                  MessagePage("Refused", "The form was not this session's; nothing was changed."));

    if (request.path == "/council/logout" && post) {
      store_.RemoveSession(TokenHash(session->token));
      Response redirect = Redirect("/council/login");
      redirect.headers.emplace_back("Set-Cookie", SessionCookie("", 0, request.overTls));
      return redirect;
    }
    if ((request.path == "/council/" || request.path == "/council") && !post) {
      ListView view{session->member, csrf, {}, {}, {}, 0};
      if (const auto division = Number(request.Query("division")); division && *division <= 6)
        view.filter.division = static_cast<int>(*division);
      view.filter.status = ParseStatus(request.Query("status"));
      view.filter.search = Cut(request.Query("q"), 200);
      view.filter.before = Number(request.Query("before")).value_or(0);
      view.filter.limit = kPageRows;
      view.counts = store_.Counts(view.filter);
      view.rows = store_.List(view.filter);
      if (static_cast<std::int64_t>(view.rows.size()) == kPageRows)
        view.older = view.rows.back().id;
      return Html(200, ListPage(view));
    }

    constexpr std::string_view kApplications = "/council/applications/";
    if (!request.path.starts_with(kApplications))
      return Html(404, MessagePage("Not found", "There is no such page."));
    std::string_view rest = std::string_view(request.path).substr(kApplications.size());
    const std::string_view idText = rest.substr(0, rest.find('/'));
    const std::string_view part = rest.substr(idText.size());
    const auto id = Number(idText);
    std::optional<Stored> stored;
    if (id) stored = store_.Get(*id);
    if (!stored) return Html(404, MessagePage("Not found", "There is no such application."));

    if (part.empty() && !post) {
      auto read = ReadApplication(stored->report);
      if (!std::holds_alternative<Application>(read))
        return Html(500, MessagePage("Unreadable", "This build does not read the report kept."));
      ApplicationView view{
          session->member, csrf, *stored, std::get<Application>(read), Cp437ToUtf8(stored->report),
          store_.Log(*id)};
      return Html(200, ApplicationPage(view));
    }
    if (part == "/report" && !post) {
      return {200,
              "text/plain; charset=IBM437",
              stored->report,
              {{"Content-Disposition", Attachment(stored->summary.reportName)}}};
    }
    if (part == "/packet" && !post && !stored->summary.packetName.empty()) {
      return {200,
              "application/zip",
              BuildPacket(stored->summary.reportName, stored->report, store_.Works(*id)),
              {{"Content-Disposition", Attachment(stored->summary.packetName)}}};
    }
    if (part == "/decision" && post) {
      const std::string action = fields.contains("action") ? fields.at("action") : "";
      const std::string note = fields.contains("note") ? Cut(fields.at("note"), kMaxNote) : "";
      if (action == "note") {
        if (!note.empty()) store_.AddNote(*id, session->member, note);
      } else if (const auto status = ParseStatus(action)) {
        store_.Decide(*id, *status, session->member, note);
      } else {
        return Html(400, MessagePage("Refused", "No such decision."));
      }
      return Redirect(std::string(kApplications) + std::to_string(*id));
    }
    return Html(404, MessagePage("Not found", "There is no such page."));
  }();
  response.headers.emplace_back("Content-Security-Policy",
                                "default-src 'none'; style-src 'self'; img-src 'self'; "
                                "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
  response.headers.emplace_back("Cache-Control", "no-store");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  return response;
}

}  // namespace hq
