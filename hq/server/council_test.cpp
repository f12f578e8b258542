// The council's pages over the wire, for what libmicrohttpd does: the
// cookies and the form fields it parses, a form's body limit, the proxy's
// headers. What the handlers do is tested in process (headquarters_test).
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

class CouncilOverTheWire : public ::testing::Test {
 protected:
  CouncilOverTheWire() {
    EXPECT_EQ(testing::RunHq({"council", "add", "alice", "--data", data.path().string()},
                             "swordfish 1 tangerine\n")
                  .status,
              0);
  }

  // Logs in: the session's cookie, "name=token".
  std::string LogIn() {
    const auto answer =
        testing::PostLogin(server.url(), {}, "name=alice&password=swordfish+1+tangerine");
    EXPECT_EQ(answer.status, 303);
    const std::string cookie = answer.Header("set-cookie");
    return cookie.substr(0, cookie.find(';'));
  }

  HttpAnswer Get(const std::string& path, const std::string& cookie) {
    return Http("GET", server.url() + path, {"Cookie: " + cookie});
  }

  testing::StoreFolder data;
  // Declared after data, whose path it takes, and so destroyed before it.
  testing::HqServer server{data.path(), {"--rate", "0"}};
};

// The CSRF token in a page's forms.
std::string CsrfOf(const std::string& page) {
  std::smatch match;
  std::regex_search(page, match, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\""));
  return match.size() > 1 ? match[1].str() : "";
}

TEST_F(CouncilOverTheWire, TheCookiesAndTheFormsFieldsAreReadAsSent) {
  const auto sent = Http("POST", server.url() + "/api/applications",
                         {"Content-Type: text/plain; charset=IBM437"}, SampleReport(Music));
  ASSERT_EQ(sent.status, 201);
  const std::string page = sent.Header("location");
  EXPECT_EQ(Http("GET", server.url() + page).status, 303);

  // The session's cookie among others, as a browser sends them.
  const std::string cookie = "theme=dark; " + LogIn() + "; lang=en";
  const auto shown = Get(page, cookie);
  ASSERT_EQ(shown.status, 200);
  EXPECT_NE(shown.Header("content-security-policy").find("default-src 'none'"), std::string::npos);
  const std::string csrf = CsrfOf(shown.body);
  ASSERT_EQ(csrf.size(), 64u);

  // Escapes, pluses, a field sent twice (its first counts) and a charset.
  const auto decided =
      Http("POST", server.url() + page + "/decision",
           {"Cookie: " + cookie, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8"},
           "action=hold&note=ask+for+a+tune%21+%C3%A9&action=accepted&csrf=" + csrf);
  EXPECT_EQ(decided.status, 303) << decided.body;
  Store store(data.path());
  const auto log = store.Log(1);
  ASSERT_EQ(log.size(), 3u);  // received, the vote and the status it gave
  EXPECT_EQ(log[1].action, "hold");
  EXPECT_EQ(log[1].note, "ask for a tune! \xC3\xA9");

  // A form's body is held to the form's limit, and nothing is done.
  const auto large = Http("POST", server.url() + page + "/decision", {"Cookie: " + cookie, kForm},
                          "action=accepted&csrf=" + csrf + "&note=" + std::string(70000, 'x'));
  EXPECT_EQ(large.status, 413);
  EXPECT_EQ(store.Log(1).size(), 3u);

  // A head has no body.
  const auto head = Http("HEAD", server.url() + "/council/", {"Cookie: " + cookie});
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.empty());

  EXPECT_EQ(
      Http("POST", server.url() + "/council/logout", {"Cookie: " + cookie, kForm}, "csrf=" + csrf)
          .status,
      303);
  EXPECT_EQ(Get(page, cookie).status, 303);
}

TEST(CouncilBehindTheProxy, TheCookieIsSecureWhenTheProxySaysTls) {
  testing::StoreFolder data;
  ASSERT_EQ(testing::RunHq({"council", "add", "alice", "--data", data.path().string()},
                           "swordfish 1 tangerine\n")
                .status,
            0);
  testing::HqServer server(data.path(), {"--proxy", "127.0.0.1"});
  const auto login =
      testing::PostLogin(server.url(), {"X-Forwarded-For: 10.0.0.5", "x-forwarded-proto: https"},
                         "name=alice&password=swordfish+1+tangerine");
  EXPECT_EQ(login.status, 303);
  EXPECT_NE(login.Header("set-cookie").find("; Secure"), std::string::npos);
}

}  // namespace
}  // namespace hq
