// The headquarters' handler called in process, on a scratch store: each
// route with its refusals, by a table of requests.
#include "hq/server/headquarters.h"

#include <gtest/gtest.h>

#include <fstream>

#include "hq/council/credentials.h"
#include "hq/server/in_process_for_test.h"
#include "hq/server/request_for_test.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::Ask;
using testing::HeaderOf;
using testing::InProcess;

// Who sends a request: no one logged in, a made-up cookie, or alice's
// session with the session's CSRF token, none, a wrong one or another
// session's; or a browser at the login form, with its pre-session and the
// form's token, a wrong token, or the form's token without the cookie.
enum class As {
  kAnyone,
  kMadeUpCookie,
  kMember,
  kNoToken,
  kWrongToken,
  kOthersToken,
  kLoginForm,
  kWrongLoginToken,
  kNoLoginCookie,
};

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
const Header kPreSession{"Set-Cookie", "; Path=/council; Max-Age=3600; HttpOnly; SameSite=Strict"};
const std::map<std::string, std::string> kAlice{{"name", "alice"}, {"password", "open sesame"}};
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
     3},
    {"a hold", "POST", kDecision, kMember, {{"action", "hold"}}, 303, {}, Status::Hold, 3},
    {"a vote of new", "POST", kDecision, kMember, {{"action", "new"}}, 400, {}, Status::New, 1},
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
    {"the login form", "GET", "/council/login", kAnyone, {}, 200, {kCsp, kPreSession}},
    {"a login",
     "POST",
     "/council/login",
     kLoginForm,
     kAlice,
     303,
     {{"Location", "/council/"},
      {"Set-Cookie",
       "; Path=/council; Max-Age=43200; HttpOnly; "
       "SameSite=Strict"}}},
    {"a wrong password",
     "POST",
     "/council/login",
     kLoginForm,
     {{"name", "alice"}, {"password", "open"}},
     403},
    {"a name unknown",
     "POST",
     "/council/login",
     kLoginForm,
     {{"name", "bob"}, {"password", "open sesame"}},
     403},
    {"a login without the form's cookie",
     "POST",
     "/council/login",
     kNoLoginCookie,
     kAlice,
     403,
     {kCsp, kPreSession}},
    {"a login without the form's token", "POST", "/council/login", kAnyone, kAlice, 403},
    {"a login with a wrong token", "POST", "/council/login", kWrongLoginToken, kAlice, 403},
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
  if (c.as == kMember) request.form["csrf"] = CsrfToken(testing::kFormKey, session);
  if (c.as == kWrongToken) request.form["csrf"] = std::string(64, 'a');
  if (c.as == kOthersToken) request.form["csrf"] = CsrfToken(testing::kFormKey, otherSession);
  const std::string preSession = NewToken();
  if (c.as == kLoginForm || c.as == kWrongLoginToken)
    request.cookies[std::string(kLoginCookie)] = preSession;
  if (c.as == kLoginForm || c.as == kNoLoginCookie)
    request.form["csrf"] = CsrfToken(testing::kFormKey, preSession);
  if (c.as == kWrongLoginToken) request.form["csrf"] = CsrfToken(testing::kFormKey, NewToken());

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
