// The council deciding together, over the wire: three members, a quorum of
// two, each voting through the application's page.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::Http;
using testing::SampleReport;

constexpr const char* kForm = "Content-Type: application/x-www-form-urlencoded";
constexpr const char* kPassword = "swordfish 1 tangerine";

// A member logged in: the session's cookie and the CSRF token of its forms.
struct Member {
  std::string cookie;
  std::string csrf;
};

class CouncilVotes : public ::testing::Test {
 protected:
  CouncilVotes() {
    for (const char* name : {"alice", "bob", "carol"})
      EXPECT_EQ(testing::RunHq({"council", "add", name, "--data", data.path().string()},
                               kPassword + std::string("\n"))
                    .status,
                0);
  }

  Member LogIn(const std::string& name) {
    const auto answer =
        testing::PostLogin(server.url(), {}, "name=" + name + "&password=swordfish+1+tangerine");
    EXPECT_EQ(answer.status, 303);
    const std::string cookie = answer.Header("set-cookie");
    Member member{cookie.substr(0, cookie.find(';')), ""};
    std::smatch match;
    const std::string page = Page("/council/", member);
    std::regex_search(page, match, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\""));
    member.csrf = match.size() > 1 ? match[1].str() : "";
    return member;
  }

  std::string Page(const std::string& path, const Member& member) {
    return Http("GET", server.url() + path, {"Cookie: " + member.cookie}).body;
  }

  // The member's vote through the page's form: the status it leaves.
  std::string Vote(const Member& member, const std::string& vote, const std::string& more = "") {
    const auto answer =
        Http("POST", server.url() + application + "/decision", {"Cookie: " + member.cookie, kForm},
             "action=" + vote + more + "&note=&csrf=" + member.csrf);
    EXPECT_EQ(answer.status, 303) << answer.body;
    return Show()["status"].get<std::string>();
  }

  nlohmann::json Show() {
    return nlohmann::json::parse(
        testing::RunHq({"show", id, "--json", "--data", data.path().string()}).output);
  }

  testing::StoreFolder data;
  testing::ScratchFolder out;
  const std::string told = (out.path() / "told").string();
  testing::HqServer server{data.path(),
                           {"--rate", "0", "--quorum", "2", "--on-decided",
                            "printf '%s|%s|%s|%s\\n' \"$KESTRION_HQ_ID\" \"$KESTRION_HQ_DIVISION\" "
                            "\"$KESTRION_HQ_STATUS\" \"$KESTRION_HQ_RECEIPT\" >>" +
                                told + "; cat >>" + told}};
  std::string id;
  std::string application;
};

TEST_F(CouncilVotes, ThreeMembersAndAQuorumOfTwoDecideByTheirOwnRule) {
  const auto sent = Http("POST", server.url() + "/api/applications",
                         {"Content-Type: text/plain; charset=IBM437"}, SampleReport(Artist));
  ASSERT_EQ(sent.status, 201);
  id = std::to_string(nlohmann::json::parse(sent.body)["id"].get<int>());
  application = "/council/applications/" + id;
  EXPECT_EQ(testing::RunHq({"council", "quorum", "--data", data.path().string()}).output,
            "quorum 2\n");
  const Member alice = LogIn("alice");
  const Member bob = LogIn("bob");
  const Member carol = LogIn("carol");

  EXPECT_NE(Page("/council/?awaiting=1", bob).find("href=\"" + application + "\""),
            std::string::npos);
  EXPECT_EQ(Vote(alice, "accepted", "&note=a+council+secret"), "hold");
  EXPECT_EQ(Vote(bob, "accepted"), "accepted");
  EXPECT_EQ(Page("/council/?awaiting=1", bob).find("href=\"" + application + "\""),
            std::string::npos);
  EXPECT_EQ(Vote(carol, "rejected", "&message=Thank+you%3B+not+this+time."), "accepted");
  const std::string page = Page(application, alice);
  EXPECT_NE(page.find("accept 2 of 2 needed, reject 1"), std::string::npos) << page;
  EXPECT_NE(Page("/council/", alice).find("accept 2 of 2 needed, reject 1"), std::string::npos);
  EXPECT_EQ(Vote(bob, "rejected"), "rejected");

  const auto shown = Show();
  EXPECT_EQ(shown["message"], "Thank you; not this time.");
  EXPECT_EQ(shown["receipt"], nlohmann::json::parse(sent.body)["receipt"]);
  std::vector<std::string> votes;
  for (const auto& vote : shown["votes"])
    votes.push_back(vote["member"].get<std::string>() + " " + vote["vote"].get<std::string>());
  EXPECT_EQ(votes, (std::vector<std::string>{"alice accepted", "bob rejected", "carol rejected"}));
  std::vector<std::string> log;
  for (const auto& entry : shown["log"])
    log.push_back(entry["who"].get<std::string>() + " " + entry["action"].get<std::string>() + " " +
                  entry["note"].get<std::string>());
  EXPECT_EQ(log, (std::vector<std::string>{
                     "page received ", "alice accepted a council secret", "council status hold",
                     "bob accepted ", "council status accepted",
                     "carol message Thank you; not this time.", "carol rejected ", "bob rejected ",
                     "council status rejected"}));

  // --on-decided ran once for the acceptance and once for the rejection,
  // with the receipt and the message and never a note.
  std::vector<std::string> lines;
  for (int i = 0; i < 200 && lines.size() < 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(told);
    lines.clear();
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 4u);
  const std::string receipt = shown["receipt"].get<std::string>();
  EXPECT_EQ(lines[0], id + "|1|accepted|" + receipt);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["receipt"], receipt);
  EXPECT_EQ(lines[2], id + "|1|rejected|" + receipt);
  EXPECT_EQ(nlohmann::json::parse(lines[3])["message"], "Thank you; not this time.");
  for (const std::string& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
}  // namespace hq
