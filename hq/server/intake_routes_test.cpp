// The intake's handlers in process, on a scratch store.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "hq/council/credentials.h"
#include "hq/server/headquarters.h"
#include "hq/server/request_for_test.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::HeaderOf;
using testing::MultipartBody;
using testing::Part;
using testing::SampleReport;

constexpr const char* kReportType = "text/plain; charset=IBM437";
constexpr Division kDivisions[] = {Artist, Coders, Music, Lit, Distribution, Courier};

std::int64_t IdOf(const Response& response) {
  const auto json = nlohmann::json::parse(response.body, nullptr, false);
  return json.is_object() && json.contains("id") ? json["id"].get<std::int64_t>() : 0;
}

std::string ErrorOf(const Response& response) {
  const auto json = nlohmann::json::parse(response.body, nullptr, false);
  return json.is_object() && json.contains("error") ? json["error"].get<std::string>() : "";
}

ServerSettings Settings(unsigned rate) {
  ServerSettings settings;
  settings.rate = rate;
  settings.limits = {.reportBytes = 8192, .worksBytes = 4096, .worksFiles = 3};
  return settings;
}

class Intake : public ::testing::Test {
 protected:
  Response Send(const std::string& type, const std::string& body,
                const std::string& authorization = "", const std::string& address = "10.0.0.1") {
    Request request = testing::Ask("POST", "/api/applications");
    request.contentType = type;
    request.body = body;
    request.authorization = authorization;
    request.address = address;
    return hq.Handle(request);
  }
  // A multipart body sent.
  Response Send(const std::vector<Part>& parts) {
    const auto [body, type] = MultipartBody(parts);
    return Send(type.substr(type.find(' ') + 1), body);
  }

  testing::ScratchFolder data;
  Store store{data.path()};
  Headquarters hq{store, Settings(0)};
};

TEST_F(Intake, EveryDivisionIsKeptByteForByteWithItsFields) {
  for (const Division division : kDivisions) {
    const std::string report = SampleReport(division);
    const auto answer = Send(kReportType, report);
    ASSERT_EQ(answer.status, 201) << answer.body;
    EXPECT_EQ(answer.contentType, "application/json");
    EXPECT_EQ(HeaderOf(answer, "Location"),
              "/council/applications/" + std::to_string(IdOf(answer)));
    const auto stored = store.Get(IdOf(answer));
    ASSERT_TRUE(stored) << division;
    EXPECT_EQ(stored->report, report);
    EXPECT_EQ(stored->summary.division, division);
    EXPECT_EQ(stored->summary.origin.source, "page");
    EXPECT_EQ(stored->fields["RealName"], "Jane Q. Public");
    EXPECT_EQ(stored->fields.contains("Answer1"), true);
  }
  EXPECT_EQ(store.List({}).size(), 6u);
}

TEST_F(Intake, EachApplicationIsAnsweredWithItsOwnReceiptWhichFindsIt) {
  std::set<std::string> receipts;
  for (const Division division : kDivisions) {
    const auto answer = Send(kReportType, SampleReport(division, "Nova"));
    ASSERT_EQ(answer.status, 201) << answer.body;
    const auto json = nlohmann::json::parse(answer.body);
    const std::string receipt = json.at("receipt").get<std::string>();
    EXPECT_EQ(ReadReceipt(receipt), receipt);
    EXPECT_TRUE(receipts.insert(receipt).second) << receipt;
    EXPECT_EQ(store.FindByReceipt(receipt), IdOf(answer));
    EXPECT_EQ(store.Get(IdOf(answer))->receipt, receipt);
  }
  EXPECT_EQ(store.FindByReceipt("0000-0000-0000-0000"), std::nullopt);
}

TEST_F(Intake, TheWorksComeInMultipartBesideTheReport) {
  const auto answer = Send({{"report", "AB-ART.APP", SampleReport(Artist)},
                            {"works", "LOGO.ANS", std::string("\x1B[0m\0\xFF", 6)},
                            {"works", "../../etc/x.png", "png"}});
  ASSERT_EQ(answer.status, 201) << answer.body;
  const auto works = store.Works(IdOf(answer));
  ASSERT_EQ(works.size(), 2u);
  EXPECT_EQ(works[0].name, "LOGO.ANS");
  EXPECT_EQ(works[0].bytes, std::string("\x1B[0m\0\xFF", 6));
  EXPECT_EQ(works[1].bytes, "png");
  EXPECT_EQ(store.Get(IdOf(answer))->report, SampleReport(Artist));
}

TEST_F(Intake, EachRefusalHasItsStatusAndOneLineAndKeepsNothing) {
  const std::string report = SampleReport(Artist);
  std::string truncated = report.substr(0, report.size() / 2);
  std::string lineFeeds = report;
  for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;) lineFeeds.erase(at, 1);
  const auto multipart = [](std::vector<Part> parts) {
    auto [body, type] = MultipartBody(parts);
    return std::pair{body, type.substr(type.find(' ') + 1)};
  };
  const auto noReport = multipart({{"works", "a.ans", "x"}});
  const auto twoReports = multipart({{"report", "", report}, {"report", "", report}});
  const auto otherPart = multipart({{"report", "", report}, {"comment", "", "hi"}});
  const auto distributionWorks =
      multipart({{"report", "", SampleReport(Distribution)}, {"works", "a.ans", "x"}});
  const auto tooManyWorks = multipart({{"report", "", report},
                                       {"works", "1", "x"},
                                       {"works", "2", "x"},
                                       {"works", "3", "x"},
                                       {"works", "4", "x"}});
  const auto worksTooLarge = multipart({{"report", "", report},
                                        {"works", "1", std::string(3000, 'x')},
                                        {"works", "2", std::string(3000, 'x')}});
  const auto notReportPart = multipart({{"report", "", "hello"}});
  const struct {
    const char* what;
    std::string type;
    std::string body;
    int status;
  } cases[] = {
      {"not a report", kReportType, "hello\r\n", 422},
      {"half a report", kReportType, truncated, 422},
      {"line feeds alone", kReportType, lineFeeds, 422},
      {"an empty body", kReportType, "", 422},
      {"a report too large", kReportType, report + std::string(9000, 'x'), 413},
      {"UTF-8", "text/plain; charset=utf-8", report, 415},
      {"JSON", "application/json", "{}", 415},
      {"no type", "", report, 415},
      {"multipart without a boundary", "multipart/form-data", report, 400},
      {"multipart broken", noReport.second, noReport.first.substr(0, 40), 400},
      {"multipart without a report", noReport.second, noReport.first, 400},
      {"two reports", twoReports.second, twoReports.first, 400},
      {"another part", otherPart.second, otherPart.first, 400},
      {"works with Distribution", distributionWorks.second, distributionWorks.first, 422},
      {"too many works", tooManyWorks.second, tooManyWorks.first, 413},
      {"works too large", worksTooLarge.second, worksTooLarge.first, 413},
      {"a report part not a report", notReportPart.second, notReportPart.first, 422},
  };
  for (const auto& c : cases) {
    const auto answer = Send(c.type, c.body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.contentType, "application/json") << c.what;
    const std::string error = ErrorOf(answer);
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
  EXPECT_NE(ErrorOf(Send(kReportType, "hello\r\n")).find("line 1: expected"), std::string::npos);
  // What the reader expected, rule characters and all, in one line of JSON.
  std::string heading = report;
  heading.replace(heading.find("\xC4 General"), 1, "-");
  const auto broken = Send(kReportType, heading);
  EXPECT_EQ(broken.status, 422);
  EXPECT_NE(ErrorOf(broken).find("line 3: expected \""), std::string::npos) << broken.body;
  EXPECT_EQ(Send(kReportType, report, "Bearer 1234").status, 401);
  EXPECT_EQ(Send(kReportType, report, "Basic YTpi").status, 401);
  EXPECT_TRUE(store.List({}).empty());
}

// At /api/hq, and at hq.json in place of the page's own, which says that
// no headquarters serves it.
TEST_F(Intake, TellsThePageWhatItTakes) {
  for (const char* path : {"/api/hq", "/hq.json"}) {
    const auto answer = hq.Handle(testing::Ask("GET", path));
    ASSERT_EQ(answer.status, 200) << path;
    const auto json = nlohmann::json::parse(answer.body);
    EXPECT_EQ(json["accepting"], true) << path;
    EXPECT_EQ(json["report_bytes"], 8192) << path;
    EXPECT_EQ(json["works"]["files"], 3) << path;
    EXPECT_EQ(json["works"]["bytes"], 4096) << path;
  }
}

TEST(IntakeRate, TooManyApplicationsFromOneAddressInAMinuteButNotFromANode) {
  testing::ScratchFolder data;
  Store store(data.path());
  const std::string token = NewToken();
  ASSERT_TRUE(store.AddNode("obelisk", TokenHash(token)));
  Headquarters hq(store, Settings(3));
  int sent = 0;
  const auto send = [&](const std::string& address, const std::string& authorization = "") {
    Request request = testing::Ask("POST", "/api/applications");
    request.contentType = kReportType;
    request.body = SampleReport(Courier, "Courier" + std::to_string(++sent));
    request.address = address;
    request.authorization = authorization;
    return hq.Handle(request);
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(send("10.0.0.1").status, 201);
  const auto refused = send("10.0.0.1");
  EXPECT_EQ(refused.status, 429);
  EXPECT_FALSE(ErrorOf(refused).empty());
  EXPECT_EQ(send("10.0.0.2").status, 201);
  // A node is known by its token, named as the source, and not held to the
  // public's rate.
  for (int i = 0; i < 4; ++i) {
    const auto answer = send("10.0.0.1", "Bearer " + token);
    ASSERT_EQ(answer.status, 201);
    const auto stored = store.Get(IdOf(answer));
    EXPECT_EQ(stored->summary.origin.source, "node");
    EXPECT_EQ(stored->summary.origin.detail, "obelisk");
  }
  EXPECT_EQ(store.List({}).size(), 8u);
}

}  // namespace
}  // namespace hq
