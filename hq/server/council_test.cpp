#include <gtest/gtest.h>

#include <regex>

#include "hq/store/store.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::Http;
using testing::HttpAnswer;
using testing::SampleReport;

constexpr const char* kForm = "Content-Type: application/x-www-form-urlencoded";

class CouncilTest : public ::testing::Test {
 protected:
  CouncilTest() {
    EXPECT_EQ(testing::RunHq({"council", "add", "alice", "--data", data.path().string()},
                             "swordfish 1 tangerine\n")
                  .status,
              0);
  }

  // Logs in: the session's cookie, "name=token".
  std::string LogIn(const std::string& password = "swordfish+1+tangerine") {
    const auto answer =
        Http("POST", server.url() + "/council/login", {kForm}, "name=alice&password=" + password);
    const std::string cookie = answer.Header("set-cookie");
    return cookie.substr(0, cookie.find(';'));
  }

  HttpAnswer Get(const std::string& path, const std::string& cookie) {
    return Http("GET", server.url() + path, {"Cookie: " + cookie});
  }

  HttpAnswer Post(const std::string& path, const std::string& cookie, const std::string& body) {
    return Http("POST", server.url() + path, {"Cookie: " + cookie, kForm}, body);
  }

  // The CSRF token in a page's forms.
  static std::string CsrfOf(const std::string& page) {
    std::smatch match;
    std::regex_search(page, match, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\""));
    return match.size() > 1 ? match[1].str() : "";
  }

  std::int64_t Submit(const std::string& report) {
    Store store(data.path());
    const auto answer = Http("POST", server.url() + "/api/applications",
                             {"Content-Type: text/plain; charset=IBM437"}, report);
    EXPECT_EQ(answer.status, 201) << answer.body;
    return store.List({}).front().id;
  }

  testing::ScratchFolder data;
  testing::HqServer server{data.path(), {"--rate", "0"}};
};

TEST_F(CouncilTest, NoPageWithoutASessionAndTheLoginGivesAStrictHttpOnlyCookie) {
  for (const char* path :
       {"/council/", "/council/applications/1", "/council/applications/1/report"}) {
    const auto answer = Http("GET", server.url() + path);
    EXPECT_EQ(answer.status, 303) << path;
    EXPECT_EQ(answer.Header("location"), "/council/login") << path;
  }
  EXPECT_EQ(
      Http("POST", server.url() + "/council/login", {kForm}, "name=alice&password=wrong").status,
      403);
  EXPECT_EQ(Http("POST", server.url() + "/council/login", {kForm},
                 "name=bob&password=swordfish+1+tangerine")
                .status,
            403);
  const auto login = Http("POST", server.url() + "/council/login", {kForm},
                          "name=alice&password=swordfish+1+tangerine");
  EXPECT_EQ(login.status, 303);
  const std::string cookie = login.Header("set-cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  EXPECT_NE(cookie.find("Max-Age="), std::string::npos);
  EXPECT_EQ(cookie.find("Secure"), std::string::npos);
  const auto list = Get("/council/", cookie.substr(0, cookie.find(';')));
  EXPECT_EQ(list.status, 200);
  EXPECT_NE(list.Header("content-security-policy").find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(list.Header("content-security-policy").find("unsafe-inline"), std::string::npos);
  EXPECT_EQ(list.body.find("<script"), std::string::npos);
  // A made-up cookie is no session.
  EXPECT_EQ(Get("/council/", "kestrion_hq_session=" + std::string(64, '0')).status, 303);
}

TEST_F(CouncilTest, ADecisionNeedsTheSessionsCsrfTokenAndIsLogged) {
  const auto id = Submit(SampleReport(Music));
  const std::string cookie = LogIn();
  const std::string page = "/council/applications/" + std::to_string(id);
  const std::string csrf = CsrfOf(Get(page, cookie).body);
  ASSERT_EQ(csrf.size(), 64u);
  const std::string otherCookie = LogIn();
  const std::string otherCsrf = CsrfOf(Get(page, otherCookie).body);
  EXPECT_NE(csrf, otherCsrf);

  const struct {
    const char* what;
    std::string cookie;
    std::string body;
  } refused[] = {
      {"no token", cookie, "action=accepted&note=x"},
      {"a wrong token", cookie, "action=accepted&csrf=" + std::string(64, 'a')},
      {"another session's token", cookie, "action=accepted&csrf=" + otherCsrf},
      {"no session", "", "action=accepted&csrf=" + csrf},
  };
  Store store(data.path());
  for (const auto& c : refused) {
    EXPECT_EQ(Post(page + "/decision", c.cookie, c.body).status, 403) << c.what;
    EXPECT_EQ(store.Get(id)->summary.status, Status::New) << c.what;
    EXPECT_EQ(store.Log(id).size(), 1u) << c.what;
  }

  EXPECT_EQ(Post(page + "/decision", cookie, "action=hold&note=ask+for+a+tune&csrf=" + csrf).status,
            303);
  EXPECT_EQ(Post(page + "/decision", cookie, "action=accepted&csrf=" + csrf).status, 303);
  EXPECT_EQ(Post(page + "/decision", cookie, "action=note&note=welcome&csrf=" + csrf).status, 303);
  EXPECT_EQ(Post(page + "/decision", cookie, "action=delete&csrf=" + csrf).status, 400);
  EXPECT_EQ(store.Get(id)->summary.status, Status::Accepted);
  const auto log = store.Log(id);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1].who, "alice");
  EXPECT_EQ(log[1].action, "hold");
  EXPECT_EQ(log[1].note, "ask for a tune");
  EXPECT_EQ(log[3].note, "welcome");
  const auto shown = Get(page, cookie).body;
  EXPECT_NE(shown.find("ask for a tune"), std::string::npos);
  EXPECT_NE(shown.find("accepted"), std::string::npos);

  // A note is kept to 4000 bytes, never cutting a character; one that is
  // not UTF-8 is still shown and printed.
  std::string long_note;
  for (int i = 0; i < 2001; ++i) long_note += "%C3%A9";
  EXPECT_EQ(
      Post(page + "/decision", cookie, "action=note&note=" + long_note + "&csrf=" + csrf).status,
      303);
  EXPECT_EQ(Post(page + "/decision", cookie, "action=note&note=%FF%FEx&csrf=" + csrf).status, 303);
  const auto notes = store.Log(id);
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_EQ(notes[4].note.size(), 4000u);
  EXPECT_EQ(notes[4].note.substr(3998), "\xC3\xA9");
  const auto json =
      testing::RunHq({"show", std::to_string(id), "--json", "--data", data.path().string()});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.output.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(Get(page, cookie).status, 200);

  // Logged out, the cookie opens nothing.
  EXPECT_EQ(Post("/council/logout", cookie, "csrf=" + csrf).status, 303);
  EXPECT_EQ(Get(page, cookie).status, 303);
}

TEST_F(CouncilTest, AnAnswerOfScriptIsShownAsText) {
  const auto id = Submit(SampleReport(Artist, "<script>alert(1)</script>"));
  const std::string cookie = LogIn();
  const auto list = Get("/council/", cookie);
  EXPECT_EQ(list.body.find("<script>"), std::string::npos);
  EXPECT_NE(list.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  const auto page = Get("/council/applications/" + std::to_string(id), cookie);
  EXPECT_EQ(page.body.find("<script>"), std::string::npos);
  EXPECT_NE(page.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  const auto search = Get("/council/?q=%3Cscript%3E", cookie);
  EXPECT_EQ(search.body.find("<script>"), std::string::npos);
  EXPECT_NE(search.body.find("value=\"&lt;script&gt;\""), std::string::npos);
}

TEST_F(CouncilTest, TheListCountsAndFiltersAndTheReportAndPacketDownload) {
  Submit(SampleReport(Artist, "Ann"));
  Submit(SampleReport(Artist, "Bea"));
  const auto courier = Submit(SampleReport(Courier, "Cat"));
  const std::string cookie = LogIn();
  const auto all = Get("/council/", cookie).body;
  EXPECT_NE(all.find("Artist <span class=\"count\">2</span>"), std::string::npos);
  EXPECT_NE(all.find("Courier <span class=\"count\">1</span>"), std::string::npos);
  EXPECT_LT(all.find(">Cat<"), all.find(">Bea<"));
  const auto artists = Get("/council/?division=1", cookie).body;
  EXPECT_EQ(artists.find(">Cat<"), std::string::npos);
  EXPECT_NE(artists.find(">Ann<"), std::string::npos);
  const auto found = Get("/council/?q=bea", cookie).body;
  EXPECT_EQ(found.find(">Ann<"), std::string::npos);
  EXPECT_NE(found.find(">Bea<"), std::string::npos);

  const auto report = Get("/council/applications/" + std::to_string(courier) + "/report", cookie);
  EXPECT_EQ(report.status, 200);
  EXPECT_EQ(report.body, SampleReport(Courier, "Cat"));
  EXPECT_EQ(report.Header("content-disposition"), "attachment; filename=\"JQ-COUR.APP\"");
  // A Courier sends no packet; an Artist's comes as AB-ART.ZIP.
  EXPECT_EQ(Get("/council/applications/" + std::to_string(courier) + "/packet", cookie).status,
            404);
  const auto packet =
      Get("/council/applications/" + std::to_string(courier - 1) + "/packet", cookie);
  EXPECT_EQ(packet.status, 200);
  EXPECT_EQ(packet.Header("content-type"), "application/zip");
  EXPECT_EQ(packet.body.substr(0, 2), "PK");
  EXPECT_EQ(packet.Header("content-disposition"), "attachment; filename=\"JQ-ART.ZIP\"");
  for (const char* path :
       {"/council/applications/0", "/council/applications/abc", "/council/applications/99",
        "/council/applications/1x", "/council/applications/..%2F..%2Fetc%2Fpasswd"})
    EXPECT_EQ(Get(path, cookie).status, 404) << path;
}

TEST_F(CouncilTest, LoginsAreThrottledPerName) {
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(
        Http("POST", server.url() + "/council/login", {kForm}, "name=alice&password=x").status,
        403);
  // Even the right password waits now.
  EXPECT_EQ(Http("POST", server.url() + "/council/login", {kForm},
                 "name=alice&password=swordfish+1+tangerine")
                .status,
            429);
}

TEST(CouncilBehindTheProxy, TheCookieIsSecureWhenTheProxySaysTls) {
  testing::StoreFolder data;
  ASSERT_EQ(testing::RunHq({"council", "add", "alice", "--data", data.path().string()},
                           "swordfish 1 tangerine\n")
                .status,
            0);
  testing::HqServer server(data.path(), {"--proxy", "127.0.0.1"});
  const auto login = Http("POST", server.url() + "/council/login",
                          {kForm, "X-Forwarded-For: 10.0.0.5", "X-Forwarded-Proto: https"},
                          "name=alice&password=swordfish+1+tangerine");
  EXPECT_EQ(login.status, 303);
  EXPECT_NE(login.Header("set-cookie").find("; Secure"), std::string::npos);
}

}  // namespace
}  // namespace hq
