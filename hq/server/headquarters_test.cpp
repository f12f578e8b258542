// The headquarters' handler called in process, on a scratch store: each
// route with its refusals, by a table of requests.
#include "hq/server/headquarters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "hq/council/credentials.h"
#include "hq/server/request_for_test.h"
#include "hq/testing/files_holding.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::Ask;
using testing::HeaderOf;
using testing::SampleReport;

constexpr const char* kReportType = "text/plain; charset=IBM437";

ServerSettings Unlimited() {
  ServerSettings settings;
  settings.rate = 0;
  return settings;
}

// A store with one member, alice, logged in twice, and an Artist's
// application (with works) and a Courier's (with none).
class InProcess {
 protected:
  InProcess() {
    static const std::string hash = HashPassword("open sesame");
    store.SetMember("alice", hash);
    const std::int64_t now = std::time(nullptr);
    store.AddSession(TokenHash(session), "alice", now, now + 3600);
    store.AddSession(TokenHash(otherSession), "alice", now, now + 3600);
    const auto [body, type] =
        testing::MultipartBody({{"report", "AB-ART.APP", SampleReport(Artist, "<b>Bold</b>")},
                                {"works", "LOGO.ANS", "art"}});
    artist = Submit(type.substr(type.find(' ') + 1), body);
    courier = Submit(kReportType, SampleReport(Courier, "Cat"));
  }

  std::int64_t Submit(const std::string& type, const std::string& body) {
    Request request = Ask("POST", "/api/applications");
    request.contentType = type;
    request.body = body;
    const Response response = hq.Handle(request);
    EXPECT_EQ(response.status, 201) << response.body;
    return std::stoll(HeaderOf(response, "Location").substr(22));
  }

  Request Get(const std::string& path) {
    Request request = Ask("GET", path);
    request.cookies[std::string(kSessionCookie)] = session;
    return request;
  }

  Request Post(const std::string& path, std::map<std::string, std::string> form) {
    Request request = Get(path);
    request.method = "POST";
    request.form = std::move(form);
    request.form.emplace("csrf", CsrfToken(session));
    return request;
  }

  testing::ScratchFolder data;
  Store store{data.path()};
  Headquarters hq{store, Unlimited()};
  std::string session = NewToken();
  std::string otherSession = NewToken();
  std::int64_t artist = 0;
  std::int64_t courier = 0;
};

// Who sends a request: no one logged in, a made-up cookie, or alice's
// session with the session's CSRF token, none, a wrong one or another
// session's.
enum class As { kAnyone, kMadeUpCookie, kMember, kNoToken, kWrongToken, kOthersToken };

// A request and what it is to give: its status, headers (each a name and
// a part of the value) and what the store holds after it.
struct Case {
  const char* what;
  const char* method;
  const char* path;  // {artist} and {courier} stand for their ids
  As as;
  std::map<std::string, std::string> form;
  int status;
  std::vector<std::pair<std::string, std::string>> headers = {};
  Status artistStatus = Status::New;
  std::size_t artistLog = 1;
  bool stillLoggedIn = true;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class Routes : public InProcess, public ::testing::TestWithParam<Case> {};

using enum As;
using Header = std::pair<std::string, std::string>;
const Header kToLogin{"Location", "/council/login"};
const Header kCsp{"Content-Security-Policy", "default-src 'none'"};
const Header kNoStore{"Cache-Control", "no-store"};
const std::map<std::string, std::string> kAccept{{"action", "accepted"}};
constexpr const char* kPage = "/council/applications/{artist}";
constexpr const char* kDecision = "/council/applications/{artist}/decision";
constexpr const char* kErase = "/council/applications/{artist}/erase";
const std::map<std::string, std::string> kConfirmed{{"confirm", "yes"}, {"reason", "asked"}};

const Case kCases[] = {
    // The list.
    {"the list", "GET", "/council/", kMember, {}, 200, {kCsp, kNoStore}},
    {"the list without a slash", "GET", "/council", kMember, {}, 200},
    {"the list's head", "HEAD", "/council/", kMember, {}, 200},
    {"the list without a session", "GET", "/council/", kAnyone, {}, 303, {kToLogin}},
    {"the list with a made-up cookie", "GET", "/council/", kMadeUpCookie, {}, 303, {kToLogin}},
    {"the list by PUT", "PUT", "/council/", kMember, {}, 405, {{"Allow", "GET, HEAD"}, kCsp}},
    // An application's page and downloads.
    {"a page", "GET", kPage, kMember, {}, 200, {kCsp}},
    {"a page without a session", "GET", kPage, kAnyone, {}, 303, {kToLogin}},
    {"a page unknown", "GET", "/council/applications/99", kMember, {}, 404, {kCsp}},
    {"a page numbered 0", "GET", "/council/applications/0", kMember, {}, 404},
    {"a page not numbered", "GET", "/council/applications/abc", kMember, {}, 404},
    {"a page numbered 1x", "GET", "/council/applications/1x", kMember, {}, 404},
    {"a page by a path", "GET", "/council/applications/../../etc/passwd", kMember, {}, 404},
    {"the report",
     "GET",
     "/council/applications/{courier}/report",
     kMember,
     {},
     200,
     {{"Content-Type", ""}, {"Content-Disposition", "attachment; filename=\"JQ-COUR.APP\""}}},
    {"the report without a session",
     "GET",
     "/council/applications/{courier}/report",
     kAnyone,
     {},
     303,
     {kToLogin}},
    {"the report unknown", "GET", "/council/applications/99/report", kMember, {}, 404},
    {"the packet",
     "GET",
     "/council/applications/{artist}/packet",
     kMember,
     {},
     200,
     {{"Content-Disposition", "attachment; filename=\"JQ-ART.ZIP\""}}},
    {"the packet of a Courier", "GET", "/council/applications/{courier}/packet", kMember, {}, 404},
    {"the packet by POST",
     "POST",
     "/council/applications/{artist}/packet",
     kMember,
     {},
     405,
     {{"Allow", "GET, HEAD"}}},
    // A decision.
    {"an acceptance",
     "POST",
     kDecision,
     kMember,
     {{"action", "accepted"}, {"note", "welcome"}},
     303,
     {{"Location", "/council/applications/"}},
     Status::Accepted,
     2},
    {"a hold", "POST", kDecision, kMember, {{"action", "hold"}}, 303, {}, Status::Hold, 2},
    {"a note",
     "POST",
     kDecision,
     kMember,
     {{"action", "note"}, {"note", "ask for a tune"}},
     303,
     {},
     Status::New,
     2},
    {"an empty note", "POST", kDecision, kMember, {{"action", "note"}}, 303, {}, Status::New, 1},
    {"a decision without a session", "POST", kDecision, kAnyone, kAccept, 403},
    {"a decision without a token", "POST", kDecision, kNoToken, kAccept, 403, {kCsp}},
    {"a decision with a wrong token", "POST", kDecision, kWrongToken, kAccept, 403},
    {"a decision with another session's token", "POST", kDecision, kOthersToken, kAccept, 403},
    {"a decision of no kind", "POST", kDecision, kMember, {{"action", "delete"}}, 400},
    {"a decision without an action", "POST", kDecision, kMember, {}, 400},
    {"a decision on none", "POST", "/council/applications/99/decision", kMember, kAccept, 404},
    {"a decision by GET", "GET", kDecision, kMember, {}, 405, {{"Allow", "POST"}}},
    // An erase: asked, then confirmed with a reason.
    {"an erase asked", "POST", kErase, kMember, {}, 200, {kCsp}},
    {"an erase confirmed",
     "POST",
     kErase,
     kMember,
     kConfirmed,
     303,
     {{"Location", "/council/applications/"}},
     Status::New,
     2},
    {"an erase without a reason", "POST", kErase, kMember, {{"confirm", "yes"}}, 400},
    {"an erase without a session", "POST", kErase, kAnyone, kConfirmed, 403},
    {"an erase without a token", "POST", kErase, kNoToken, kConfirmed, 403},
    {"an erase with a wrong token", "POST", kErase, kWrongToken, kConfirmed, 403},
    {"an erase with another session's token", "POST", kErase, kOthersToken, kConfirmed, 403},
    {"an erase of none", "POST", "/council/applications/99/erase", kMember, kConfirmed, 404},
    {"an erase by GET", "GET", kErase, kMember, {}, 405, {{"Allow", "POST"}}},
    // Logging in and out.
    {"the login form", "GET", "/council/login", kAnyone, {}, 200, {kCsp}},
    {"a login",
     "POST",
     "/council/login",
     kAnyone,
     {{"name", "alice"}, {"password", "open sesame"}},
     303,
     {{"Location", "/council/"},
      {"Set-Cookie",
       "; Path=/council; Max-Age=43200; HttpOnly; "
       "SameSite=Strict"}}},
    {"a wrong password",
     "POST",
     "/council/login",
     kAnyone,
     {{"name", "alice"}, {"password", "open"}},
     403},
    {"a name unknown",
     "POST",
     "/council/login",
     kAnyone,
     {{"name", "bob"}, {"password", "open sesame"}},
     403},
    {"the login by DELETE",
     "DELETE",
     "/council/login",
     kAnyone,
     {},
     405,
     {{"Allow", "GET, HEAD, POST"}}},
    {"a logout",
     "POST",
     "/council/logout",
     kMember,
     {},
     303,
     {kToLogin, {"Set-Cookie", "kestrion_hq_session=; Path=/council; Max-Age=0"}},
     Status::New,
     1,
     false},
    {"a logout without a token", "POST", "/council/logout", kNoToken, {}, 403},
    {"a logout without a session", "POST", "/council/logout", kAnyone, {}, 403},
    {"a logout by GET", "GET", "/council/logout", kMember, {}, 405, {{"Allow", "POST"}}},
    // The style sheet and the council's unknown pages.
    {"the style sheet", "GET", "/council/style.css", kAnyone, {}, 200, {{"Content-Type", ""}}},
    {"a council page unknown", "GET", "/council/nothing", kMember, {}, 404, {kCsp}},
    // The intake's.
    {"the intake's settings", "GET", "/api/hq", kAnyone, {}, 200, {kNoStore}},
    {"the intake's settings by POST",
     "POST",
     "/api/hq",
     kAnyone,
     {},
     405,
     {{"Allow", "GET, HEAD"}}},
    {"the intake by GET", "GET", "/api/applications", kAnyone, {}, 405, {{"Allow", "POST"}}},
    {"the intake with no report", "POST", "/api/applications", kAnyone, {}, 415},
    // Anything else.
    {"a path unknown", "GET", "/nothing", kAnyone, {}, 404},
    {"the page when none is served", "GET", "/", kAnyone, {}, 404},
};

TEST_P(Routes, AnswerAndKeepWhatTheTableSays) {
  const Case& c = GetParam();
  std::string path = c.path;
  for (const auto& [name, id] : {std::pair{"{artist}", artist}, std::pair{"{courier}", courier}})
    if (const auto at = path.find(name); at != std::string::npos)
      path.replace(at, std::string_view(name).size(), std::to_string(id));
  Request request = Ask(c.method, path);
  request.form = c.form;
  const std::string cookie(kSessionCookie);
  if (c.as == kMadeUpCookie) request.cookies[cookie] = std::string(64, '0');
  if (c.as != kAnyone && c.as != kMadeUpCookie) request.cookies[cookie] = session;
  if (c.as == kMember) request.form["csrf"] = CsrfToken(session);
  if (c.as == kWrongToken) request.form["csrf"] = std::string(64, 'a');
  if (c.as == kOthersToken) request.form["csrf"] = CsrfToken(otherSession);

  const Response response = hq.Handle(request);
  EXPECT_EQ(response.status, c.status) << response.body;
  EXPECT_EQ(HeaderOf(response, "X-Content-Type-Options"), "nosniff");
  for (const auto& [name, part] : c.headers) {
    const std::string value =
        name == "Content-Type" ? response.contentType : HeaderOf(response, name);
    EXPECT_FALSE(value.empty()) << name;
    EXPECT_NE(value.find(part), std::string::npos) << name << ": " << value;
  }
  EXPECT_EQ(store.Get(artist)->summary.status, c.artistStatus);
  EXPECT_EQ(store.Log(artist).size(), c.artistLog);
  EXPECT_EQ(store.SessionMember(TokenHash(session), std::time(nullptr)).has_value(),
            c.stillLoggedIn);
  EXPECT_EQ(store.List({}).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, Routes, ::testing::ValuesIn(kCases));

class Council : public InProcess, public ::testing::Test {};

TEST_F(Council, ALoginGivesASessionThatOpensThePages) {
  Request login = Ask("POST", "/council/login");
  login.form = {{"name", "alice"}, {"password", "open sesame"}};
  const Response answer = hq.Handle(login);
  ASSERT_EQ(answer.status, 303);
  const std::string cookie = HeaderOf(answer, "Set-Cookie");
  EXPECT_EQ(cookie.find("Secure"), std::string::npos);
  const std::string token = cookie.substr(cookie.find('=') + 1, 64);
  EXPECT_EQ(store.SessionMember(TokenHash(token), std::time(nullptr)), "alice");
  // Over TLS, as the proxy says, the cookie is for TLS alone.
  login.overTls = true;
  EXPECT_NE(HeaderOf(hq.Handle(login), "Set-Cookie").find("; Secure"), std::string::npos);
}

TEST_F(Council, LoginsAreThrottledPerName) {
  Request login = Ask("POST", "/council/login");
  login.form = {{"name", "alice"}, {"password", "x"}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(hq.Handle(login).status, 403);
  // Even the right password waits now.
  login.form["password"] = "open sesame";
  const Response held = hq.Handle(login);
  EXPECT_EQ(held.status, 429);
  EXPECT_EQ(HeaderOf(held, "Retry-After"), "900");
}

// The CSRF token of a page's forms.
std::string CsrfOf(const std::string& page) {
  std::smatch match;
  std::regex_search(page, match, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\""));
  return match.size() > 1 ? match[1].str() : "";
}

TEST_F(Council, ThePagesCarryTheSessionsTokenAndShowTheDecisions) {
  const std::string page = "/council/applications/" + std::to_string(artist);
  EXPECT_EQ(CsrfOf(hq.Handle(Get("/council/")).body), CsrfToken(session));
  EXPECT_EQ(CsrfOf(hq.Handle(Get(page)).body), CsrfToken(session));
  EXPECT_EQ(
      hq.Handle(Post(page + "/decision", {{"action", "hold"}, {"note", "ask for a tune"}})).status,
      303);
  EXPECT_EQ(hq.Handle(Post(page + "/decision", {{"action", "accepted"}})).status, 303);
  const auto log = store.Log(artist);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].who, "alice");
  EXPECT_EQ(log[1].action, "hold");
  EXPECT_EQ(log[1].note, "ask for a tune");
  const std::string shown = hq.Handle(Get(page)).body;
  EXPECT_NE(shown.find("ask for a tune"), std::string::npos);
  EXPECT_NE(shown.find("<span class=\"status accepted\">accepted</span>"), std::string::npos);
}

// The erase by its pages: the button, the confirmation's form, then
// everything of the application gone; the same report sent again is 410.
TEST_F(Council, AnErasedApplicationIsGoneFromThePagesAndTheDisk) {
  constexpr const char* kHandle = "Zephyrine Quolloway";
  const std::string report = SampleReport(Courier, kHandle);
  const std::int64_t id = Submit(kReportType, report);
  const std::string page = "/council/applications/" + std::to_string(id);
  const std::string shown = hq.Handle(Get(page)).body;
  EXPECT_NE(shown.find("action=\"" + page + "/erase\""), std::string::npos);
  EXPECT_NE(shown.find(kHandle), std::string::npos);

  const Response asked = hq.Handle(Post(page + "/erase", {}));
  ASSERT_EQ(asked.status, 200);
  EXPECT_NE(asked.body.find("name=\"confirm\" value=\"yes\""), std::string::npos);
  EXPECT_EQ(CsrfOf(asked.body), CsrfToken(session));
  ASSERT_FALSE(testing::FilesHolding(data.path(), kHandle).empty());

  EXPECT_EQ(hq.Handle(Post(page + "/erase", {{"confirm", "yes"}, {"reason", "asked"}})).status,
            303);
  EXPECT_EQ(testing::FilesHolding(data.path(), kHandle), std::vector<std::string>{});
  EXPECT_EQ(store.Log(id).back().action, "erased");
  EXPECT_EQ(store.Log(id).back().who, "alice");
  for (const std::string& path : {page, page + "/report", page + "/packet"})
    EXPECT_EQ(hq.Handle(Get(path)).status, 410) << path;
  for (const char* action : {"decision", "erase"}) {
    EXPECT_EQ(hq.Handle(Post(page + "/" + action,
                             {{"action", "accepted"}, {"confirm", "yes"}, {"reason", "again"}}))
                  .status,
              410)
        << action;
  }
  EXPECT_NE(hq.Handle(Get("/council/")).body.find("(erased)"), std::string::npos);

  Request again = Ask("POST", "/api/applications");
  again.contentType = kReportType;
  again.body = report;
  EXPECT_EQ(hq.Handle(again).status, 410);
  EXPECT_EQ(store.Log(id).size(), 2u);
}

TEST_F(Council, ANoteIsKeptTo4000BytesNotCuttingACharacter) {
  const std::string page = "/council/applications/" + std::to_string(courier);
  std::string note;
  for (int i = 0; i < 2001; ++i) note += "\xC3\xA9";
  EXPECT_EQ(hq.Handle(Post(page + "/decision", {{"action", "note"}, {"note", note}})).status, 303);
  // One that is not UTF-8 is kept and still shown.
  EXPECT_EQ(hq.Handle(Post(page + "/decision", {{"action", "note"}, {"note", "\xFF\xFEx"}})).status,
            303);
  const auto log = store.Log(courier);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].note.size(), 4000u);
  EXPECT_EQ(log[1].note.substr(3998), "\xC3\xA9");
  EXPECT_EQ(hq.Handle(Get(page)).status, 200);
  const auto json =
      testing::RunHq({"show", std::to_string(courier), "--json", "--data", data.path().string()});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.output.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(Council, AnAnswerOfMarkupIsShownAsText) {
  const std::string list = hq.Handle(Get("/council/")).body;
  EXPECT_EQ(list.find("<b>Bold"), std::string::npos);
  EXPECT_NE(list.find("&lt;b&gt;Bold&lt;/b&gt;"), std::string::npos);
  const std::string page = hq.Handle(Get("/council/applications/" + std::to_string(artist))).body;
  EXPECT_EQ(page.find("<b>Bold"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;Bold&lt;/b&gt;"), std::string::npos);
  Request search = Get("/council/");
  search.query["q"] = "<script>";
  const std::string found = hq.Handle(search).body;
  EXPECT_EQ(found.find("<script>"), std::string::npos);
  EXPECT_NE(found.find("value=\"&lt;script&gt;\""), std::string::npos);
}

TEST_F(Council, TheListCountsAndFilters) {
  Submit(kReportType, SampleReport(Artist, "Bea"));
  const std::string all = hq.Handle(Get("/council/")).body;
  EXPECT_NE(all.find("Artist <span class=\"count\">2</span>"), std::string::npos);
  EXPECT_NE(all.find("Courier <span class=\"count\">1</span>"), std::string::npos);
  EXPECT_LT(all.find(">Bea<"), all.find(">Cat<"));
  Request artists = Get("/council/");
  artists.query["division"] = "1";
  const std::string shown = hq.Handle(artists).body;
  EXPECT_EQ(shown.find(">Cat<"), std::string::npos);
  EXPECT_NE(shown.find(">Bea<"), std::string::npos);
  Request found = Get("/council/");
  found.query["q"] = "bea";
  const std::string bea = hq.Handle(found).body;
  EXPECT_EQ(bea.find(">Cat<"), std::string::npos);
  EXPECT_NE(bea.find(">Bea<"), std::string::npos);
}

TEST(ThePage, IsServedFromItsFolderByName) {
  testing::ScratchFolder data;
  testing::ScratchFolder page;
  std::ofstream(page.path() / "index.html") << "<p>apply</p>";
  std::ofstream(page.path() / "app.wasm") << "wasm";
  Store store(data.path());
  ServerSettings settings;
  settings.page = page.path();
  Headquarters hq(store, settings);
  const struct {
    const char* method;
    const char* path;
    int status;
    const char* type;
  } cases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8"},
      {"HEAD", "/index.html", 200, "text/html; charset=utf-8"},
      {"GET", "/app.wasm", 200, "application/wasm"},
      {"POST", "/index.html", 405, "text/plain; charset=utf-8"},
      {"GET", "/other.html", 404, "text/plain; charset=utf-8"},
      {"GET", "/../index.html", 404, "text/plain; charset=utf-8"},
  };
  for (const auto& c : cases) {
    const Response response = hq.Handle(Ask(c.method, c.path));
    EXPECT_EQ(response.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(response.contentType, c.type) << c.method << " " << c.path;
  }
}

TEST(BodyLimits, AreTheRoutes) {
  testing::ScratchFolder data;
  Store store(data.path());
  ServerSettings settings;
  settings.limits.worksBytes = 1024 * 1024;
  Headquarters hq(store, settings);
  EXPECT_EQ(hq.MaxBody("POST", "/api/applications"), MaxBodyBytes(settings.limits));
  EXPECT_GT(hq.MaxBody("POST", "/api/applications"), 1024u * 1024);
  EXPECT_EQ(hq.MaxBody("POST", "/council/login"), 64u * 1024);
  EXPECT_EQ(hq.MaxBody("GET", "/api/applications"), 64u * 1024);
  EXPECT_EQ(hq.MaxBody("POST", "/nothing"), 64u * 1024);
}

}  // namespace
}  // namespace hq
