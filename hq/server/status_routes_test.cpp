// The applicant's status page and /api/status in process: what a receipt
// tells, and what it never does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hq/server/in_process_for_test.h"

namespace hq {
namespace {

using testing::Ask;
using testing::HeaderOf;
using testing::InProcess;

class ApplicantStatusPage : public InProcess, public ::testing::Test {
 protected:
  std::string ReceiptOf(std::int64_t id) { return store.Get(id)->receipt; }
  Response Lookup(const std::string& path, const std::string& address = "198.51.100.7") {
    Request request = Ask("GET", path);
    request.address = address;
    if (const auto query = path.find("?receipt="); query != std::string::npos) {
      request.path = path.substr(0, query);
      request.query["receipt"] = path.substr(query + 9);
    }
    return hq.Handle(request);
  }
};

TEST_F(ApplicantStatusPage, TheApiTellsAKnownReceiptsStandingAndAnUnknownOneIsNotFound) {
  const std::string receipt = ReceiptOf(artist);
  const Response known = Lookup("/api/status/" + receipt);
  ASSERT_EQ(known.status, 200) << known.body;
  const auto json = nlohmann::json::parse(known.body);
  EXPECT_EQ(json, (nlohmann::json{{"status", "new"},
                                  {"division", 1},
                                  {"received", store.Get(artist)->summary.received},
                                  {"message", ""}}));
  // Typed as a person might, it is the same receipt.
  std::string typed = receipt;
  for (char& c : typed) c = static_cast<char>(std::tolower(c));
  EXPECT_EQ(Lookup("/api/status/" + typed).status, 200);

  std::string other = receipt;
  other.back() = other.back() == '0' ? '1' : '0';
  for (const std::string& unknown : {other, std::string("0000-0000-0000-0000"),
                                     std::string("not-a-receipt"), std::string(500, 'A')}) {
    const Response answer = Lookup("/api/status/" + unknown);
    EXPECT_EQ(answer.status, 404) << unknown;
    EXPECT_EQ(answer.contentType, "application/json");
  }
}

TEST_F(ApplicantStatusPage, ShowsTheDecisionAndTheMessageAsTextAndNothingPersonal) {
  const std::string receipt = ReceiptOf(artist);
  const std::string message = "<script>alert(1)</script> Welcome & well done";
  ASSERT_EQ(hq.Handle(Post("/council/applications/" + std::to_string(artist) + "/decision",
                           {{"action", "hold"}, {"message", message}, {"note", "secret note"}}))
                .status,
            303);
  // Under review: the message waits for the decision.
  Response page = Lookup("/status?receipt=" + receipt);
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("under review"), std::string::npos) << page.body;
  EXPECT_EQ(page.body.find("Welcome"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(Lookup("/api/status/" + receipt).body)["message"], "");

  ASSERT_EQ(hq.Handle(Post("/council/applications/" + std::to_string(artist) + "/decision",
                           {{"action", "accepted"}}))
                .status,
            303);
  page = Lookup("/status?receipt=" + receipt);
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(HeaderOf(page, "Content-Security-Policy").find("default-src 'none'"),
            std::string::npos);
  EXPECT_NE(page.body.find("Artist"), std::string::npos);
  EXPECT_NE(page.body.find(">accepted<"), std::string::npos);
  EXPECT_NE(page.body.find("&lt;script&gt;alert(1)&lt;/script&gt; Welcome &amp; well done"),
            std::string::npos)
      << page.body;
  EXPECT_EQ(page.body.find("<script"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(Lookup("/api/status/" + receipt).body)["message"], message);
  const auto stored = store.Get(artist);
  for (const std::string& personal :
       {stored->summary.name, stored->summary.handle, std::string("secret note"),
        stored->summary.reportName, std::string("Bold")}) {
    EXPECT_EQ(page.body.find(personal), std::string::npos) << personal;
    EXPECT_EQ(Lookup("/api/status/" + receipt).body.find(personal), std::string::npos) << personal;
  }

  const Response unknown = Lookup("/status?receipt=0000-0000-0000-0000");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_NE(unknown.body.find("No application has that receipt."), std::string::npos);
  EXPECT_EQ(Lookup("/status").status, 200);
}

TEST_F(ApplicantStatusPage, AnErasedApplicationIsGoneAndTellsNothingElse) {
  const std::string receipt = ReceiptOf(artist);
  ASSERT_EQ(hq.Handle(Post("/council/applications/" + std::to_string(artist) + "/decision",
                           {{"action", "accepted"}, {"message", "Welcome aboard"}}))
                .status,
            303);
  ASSERT_EQ(store.Erase(artist, "alice", "asked to be forgotten"), EraseOutcome::kErased);

  const Response api = Lookup("/api/status/" + receipt);
  EXPECT_EQ(api.status, 410) << api.body;
  const Response page = Lookup("/status?receipt=" + receipt);
  EXPECT_EQ(page.status, 410);
  EXPECT_NE(page.body.find("erased"), std::string::npos) << page.body;
  for (const Response* answer : {&api, &page}) {
    for (const char* told : {"Welcome aboard", "Artist", "accepted"})
      EXPECT_EQ(answer->body.find(told), std::string::npos) << told;
  }
}

TEST(ApplicantStatusLookups, AreHeldToTheIntakesRatePerAddress) {
  testing::ScratchFolder data;
  Store store{data.path()};
  ServerSettings settings = testing::Unlimited();
  settings.rate = 2;
  Headquarters hq{store, settings};
  const auto lookup = [&](const std::string& path, const std::string& address) {
    Request request = Ask("GET", path);
    request.address = address;
    request.query["receipt"] = "0000-0000-0000-0000";
    return hq.Handle(request).status;
  };
  EXPECT_EQ(lookup("/api/status/0000-0000-0000-0000", "10.0.0.1"), 404);
  EXPECT_EQ(lookup("/status", "10.0.0.1"), 404);
  EXPECT_EQ(lookup("/api/status/0000-0000-0000-0000", "10.0.0.1"), 429);
  EXPECT_EQ(lookup("/status", "10.0.0.1"), 429);
  EXPECT_EQ(lookup("/api/status/0000-0000-0000-0000", "10.0.0.2"), 404);
}

}  // namespace
}  // namespace hq
