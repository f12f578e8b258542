#include <optional>
#include <utility>

#include "divisions/divisions.h"
#include "hq/council/credentials.h"
#include "hq/council/pages.h"
#include "hq/log/log.h"
#include "hq/server/routes.h"
#include "hq/store/packet.h"
#include "platform/text/cp437.h"

// The council's pages under /council/. The session and the CSRF token are
// checked by the table's kMember rows before these run, and the login
// form's token by its kLogin rows.

namespace hq {
namespace {

constexpr std::size_t kMaxNote = 4000;
constexpr std::int64_t kPageRows = 200;
constexpr std::string_view kApplications = "/council/applications/";

// The login form again, saying why, with the name typed kept.
Response LoginRefused(LoginGate::Outcome outcome, const std::string& csrf, std::string_view name) {
  if (outcome == LoginGate::Outcome::Throttled)
    return HtmlResponse(
        429, LoginPage(csrf, "Too many failed logins. Try again in a quarter of an hour.", name));
  if (outcome == LoginGate::Outcome::Busy)
    return HtmlResponse(503,
                        LoginPage(csrf, "Too many logins at once. Try again in a moment.", name));
  return HtmlResponse(403, LoginPage(csrf, "Wrong name or password.", name));
}

std::string SessionCookie(std::string_view token, std::int64_t maxAge, bool overTls) {
  return CouncilCookie(kSessionCookie, token, maxAge, overTls);
}

// The name under which a download is saved: the plain name alone.
std::string Attachment(const std::string& name) {
  return "attachment; filename=\"" + PlainWorkName(name) + "\"";
}

// The first `most` bytes of a UTF-8 text, not cutting a character.
std::string Cut(const std::string& text, std::size_t most) {
  // With `most` 3, two é of two bytes each are cut to 2 bytes: byte 3 continues a character, so
  // the cut moves back to byte 2, where one starts.
  if (text.size() <= most) return text;
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
  return text.substr(0, most);
}

Response NoSuchApplication() {
  return HtmlResponse(404, MessagePage("Not found", "There is no such application."));
}

Response Erased(const Summary& summary) {
  return HtmlResponse(
      410, MessagePage("Erased", "Application No. " + std::to_string(summary.id) +
                                     " was erased on request on " + summary.erased + "."));
}

}  // namespace

Response StyleSheet(const Call&) {
  return {200, "text/css; charset=utf-8", std::string(CouncilStyleSheet()), {}};
}

Response LoginForm(const Call& call) {
  return HtmlResponse(200, LoginPage(call.session.csrf));
}

Response LogIn(const Call& call) {
  const std::string name = call.request.Field("name");
  const auto login = call.login.Check(name, call.request.Field("password"), call.request.address);
  if (login.outcome != LoginGate::Outcome::Right) {
    log::Warning(login.outcome == LoginGate::Outcome::Wrong ? "login failed" : "login throttled",
                 {{"name", name}, {"address", call.request.address}});
    Response refused = LoginRefused(login.outcome, call.session.csrf, Cut(name, 200));
    if (login.retryAfterSeconds)
      refused.headers.emplace_back("Retry-After", std::to_string(login.retryAfterSeconds));
    return refused;
  }
  const std::string token = NewToken();
  const std::int64_t lifetime = std::int64_t{call.settings.sessionHours} * 3600;
  const std::int64_t now = SessionSeconds();
  call.store.AddSession(TokenHash(token), name, now, now + lifetime);
  log::Info("session begun", {{"member", name}, {"address", call.request.address}});
  Response redirect = Redirect("/council/");
  redirect.headers.emplace_back("Set-Cookie", SessionCookie(token, lifetime, call.request.overTls));
  return redirect;
}

Response LogOut(const Call& call) {
  call.store.RemoveSession(TokenHash(call.session.token));
  log::Info("session ended", {{"member", call.session.member}, {"address", call.request.address}});
  Response redirect = Redirect("/council/login");
  redirect.headers.emplace_back("Set-Cookie", SessionCookie("", 0, call.request.overTls));
  return redirect;
}

Response ListApplications(const Call& call) {
  const Request& request = call.request;
  ListView view{call.session.member, call.session.csrf, {}, {}, {}, 0};
  if (const auto division = PositiveNumber(request.Query("division"));
      division && std::in_range<int>(*division) && FindDivision(static_cast<int>(*division)))
    view.filter.division = static_cast<int>(*division);
  view.filter.status = ParseStatus(request.Query("status"));
  view.filter.search = Cut(request.Query("q"), 200);
  view.filter.before = PositiveNumber(request.Query("before")).value_or(0);
  if (request.Query("awaiting") == "1") view.filter.awaitingVoteOf = call.session.member;
  view.quorum = call.store.Quorum();
  view.filter.limit = kPageRows;
  view.counts = call.store.Counts(view.filter);
  view.rows = call.store.List(view.filter);
  if (static_cast<std::int64_t>(view.rows.size()) == kPageRows) view.older = view.rows.back().id;
  return HtmlResponse(200, ListPage(view));
}

Response ShowApplication(const Call& call) {
  auto stored = call.store.Get(call.id);
  if (!stored) return NoSuchApplication();
  if (!stored->summary.erased.empty()) return Erased(stored->summary);
  auto read = ReadApplication(stored->report);
  if (!std::holds_alternative<Application>(read))
    return HtmlResponse(500,
                        MessagePage("Unreadable", "This build does not read the report kept."));
  std::string reportText = text::FileTextToUtf8(stored->report);
  ApplicationView view{call.session.member,       call.session.csrf,
                       std::move(*stored),        std::get<Application>(std::move(read)),
                       std::move(reportText),     call.store.Log(call.id),
                       call.store.Votes(call.id), call.store.Quorum(),
                       call.request.Query("done")};
  return HtmlResponse(200, ApplicationPage(view));
}

Response DownloadReport(const Call& call) {
  const auto stored = call.store.Get(call.id);
  if (!stored) return NoSuchApplication();
  if (!stored->summary.erased.empty()) return Erased(stored->summary);
  return {200,
          "text/plain; charset=IBM437",
          stored->report,
          {{"Content-Disposition", Attachment(stored->summary.reportName)}}};
}

Response DownloadPacket(const Call& call) {
  const auto stored = call.store.Get(call.id);
  if (!stored) return NoSuchApplication();
  if (!stored->summary.erased.empty()) return Erased(stored->summary);
  if (stored->summary.packetName.empty())
    return HtmlResponse(404, MessagePage("Not found", "There is no such page."));
  return {200,
          "application/zip",
          BuildPacket(stored->summary.reportName, stored->report, call.store.Works(call.id)),
          {{"Content-Disposition", Attachment(stored->summary.packetName)}}};
}

Response Decide(const Call& call) {
  const auto stored = call.store.Get(call.id);
  if (!stored) return NoSuchApplication();
  if (!stored->summary.erased.empty()) return Erased(stored->summary);
  const Request& request = call.request;
  const std::string action = request.Field("action");
  const std::string note = Cut(request.Field("note"), kMaxNote);
  const std::string page = std::string(kApplications) + std::to_string(call.id);
  const auto vote = ParseStatus(action);
  if (action != "note" && (!vote || FactsOf(*vote).button.empty()))
    return HtmlResponse(400, MessagePage("Refused", "No such decision."));
  // The form carries the message as it stands: a change is kept.
  if (request.form.contains("message")) {
    const std::string message = Cut(request.Field("message"), kMaxNote);
    if (message != stored->message) call.store.SetMessage(call.id, call.session.member, message);
  }
  // The page landed on says what came of it: the note, the new status or
  // the vote.
  if (!vote) {
    if (note.empty() || !call.store.AddNote(call.id, call.session.member, note))
      return Redirect(page);
    log::Info("note added", {{"member", call.session.member}, {"id", call.id}});
    return Redirect(page + "?done=note");
  }
  const auto decided = call.store.Decide(call.id, *vote, call.session.member, note);
  if (!decided) return NoSuchApplication();
  log::Info("decision", {{"member", call.session.member},
                         {"id", call.id},
                         {"status", StatusName(*vote)},
                         {"application", StatusName(decided->after)}});
  const bool settled = decided->after == Status::Accepted || decided->after == Status::Rejected;
  const bool changed = decided->after != decided->before;
  if (settled && changed && call.settings.onDecided) call.settings.onDecided(call.id);
  return Redirect(page + "?done=" + (changed ? std::string(StatusName(decided->after)) : "vote"));
}

// Erasing asks first: without the confirmation's field the answer is the
// confirmation's page, with the reason to give.
Response EraseApplication(const Call& call) {
  const auto stored = call.store.Get(call.id);
  if (!stored) return NoSuchApplication();
  if (!stored->summary.erased.empty()) return Erased(stored->summary);
  if (call.request.Field("confirm") != "yes")
    return HtmlResponse(200,
                        EraseConfirmPage(call.session.member, call.session.csrf, stored->summary));
  const std::string reason = Cut(call.request.Field("reason"), kMaxNote);
  if (reason.empty()) return HtmlResponse(400, MessagePage("Refused", "Give the reason."));
  call.store.Erase(call.id, call.session.member, reason);
  return Redirect(std::string(kApplications) + std::to_string(call.id));
}

}  // namespace hq
