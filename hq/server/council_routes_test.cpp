// The council's handlers called in process, on a scratch store.
#include <gtest/gtest.h>

#include <regex>

#include "hq/server/in_process_for_test.h"
#include "hq/testing/files_holding.h"
#include "hq/testing/hq_server.h"

namespace hq {
namespace {

using testing::Ask;
using testing::HeaderOf;
using testing::InProcess;
using testing::kReportType;
using testing::SampleReport;

class Council : public InProcess, public ::testing::Test {};

TEST_F(Council, ALoginGivesASessionThatOpensThePages) {
  Request login = testing::LoginRequest("alice", "open sesame");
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
  Request login = testing::LoginRequest("alice", "x");
  // A form not made for its cookie is refused before the password is
  // tried, and is not counted.
  Request forged = login;
  forged.form["csrf"] = CsrfToken(testing::kFormKey, NewToken());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(hq.Handle(forged).status, 403);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(hq.Handle(login).status, 403);
  // The name typed is kept in its field; the password never comes back.
  login.form["password"] = "s3cr3t-typo";
  const Response refused = hq.Handle(login);
  EXPECT_NE(refused.body.find("value=\"alice\""), std::string::npos) << refused.body;
  EXPECT_EQ(refused.body.find("s3cr3t-typo"), std::string::npos);
  EXPECT_NE(refused.body.find("role=\"alert\">Too many failed logins."), std::string::npos);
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
  EXPECT_EQ(CsrfOf(hq.Handle(Get("/council/")).body), CsrfToken(testing::kFormKey, session));
  EXPECT_EQ(CsrfOf(hq.Handle(Get(page)).body), CsrfToken(testing::kFormKey, session));
  const Response held =
      hq.Handle(Post(page + "/decision", {{"action", "hold"}, {"note", "ask for a tune"}}));
  EXPECT_EQ(held.status, 303);
  // The page landed on says what was done.
  EXPECT_EQ(HeaderOf(held, "Location"), page + "?done=hold");
  Request landed = Get(page);
  landed.query["done"] = "hold";
  EXPECT_NE(hq.Handle(landed).body.find("role=\"status\">No. " + std::to_string(artist) +
                                        " is now on hold<"),
            std::string::npos);
  EXPECT_EQ(hq.Handle(Post(page + "/decision", {{"action", "accepted"}})).status, 303);
  const auto log = store.Log(artist);
  ASSERT_EQ(log.size(), 5u);  // received, each vote and the status it gave
  EXPECT_EQ(log[1].who, "alice");
  EXPECT_EQ(log[1].action, "hold");
  EXPECT_EQ(log[1].note, "ask for a tune");
  const std::string shown = hq.Handle(Get(page)).body;
  EXPECT_NE(shown.find("ask for a tune"), std::string::npos);
  EXPECT_NE(shown.find("<span class=\"status accepted\">accepted</span>"), std::string::npos);
}

TEST_F(Council, TheLoginFormCarriesItsPreSessionsToken) {
  // A browser without the cookie is given one with the form.
  const Response first = hq.Handle(Ask("GET", "/council/login"));
  const std::string cookie = HeaderOf(first, "Set-Cookie");
  ASSERT_TRUE(cookie.starts_with(std::string(kLoginCookie) + "=")) << cookie;
  const std::string preSession = cookie.substr(kLoginCookie.size() + 1, 64);
  EXPECT_EQ(CsrfOf(first.body), CsrfToken(testing::kFormKey, preSession));
  // One that has it keeps it.
  Request again = Ask("GET", "/council/login");
  again.cookies[std::string(kLoginCookie)] = preSession;
  const Response second = hq.Handle(again);
  EXPECT_EQ(HeaderOf(second, "Set-Cookie"), "");
  EXPECT_EQ(CsrfOf(second.body), CsrfToken(testing::kFormKey, preSession));
  // A refused login's form is still the browser's.
  EXPECT_EQ(CsrfOf(hq.Handle(testing::LoginRequest("alice", "x")).body),
            testing::LoginRequest("alice", "x").form.at("csrf"));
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
  EXPECT_EQ(CsrfOf(asked.body), CsrfToken(testing::kFormKey, session));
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

}  // namespace
}  // namespace hq
