#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "hq/store/store.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::Http;
using testing::HttpAnswer;
using testing::MultipartBody;
using testing::Part;
using testing::SampleReport;

constexpr const char* kReportType = "Content-Type: text/plain; charset=IBM437";
constexpr Division kDivisions[] = {Artist, Coders, Music, Lit, Distribution, Courier};

std::int64_t IdOf(const HttpAnswer& answer) {
  const auto json = nlohmann::json::parse(answer.body, nullptr, false);
  return json.is_object() && json.contains("id") ? json["id"].get<std::int64_t>() : 0;
}

std::string ErrorOf(const HttpAnswer& answer) {
  const auto json = nlohmann::json::parse(answer.body, nullptr, false);
  return json.is_object() && json.contains("error") ? json["error"].get<std::string>() : "";
}

class IntakeTest : public ::testing::Test {
 protected:
  testing::ScratchFolder data;
  testing::HqServer server{
      data.path(),
      {"--rate", "0", "--max-works", "4096", "--max-works-files", "3", "--max-report", "8192"}};
  std::string intake = server.url() + "/api/applications";
};

TEST_F(IntakeTest, EveryDivisionIsKeptByteForByteWithItsFields) {
  Store store(data.path());
  for (const Division division : kDivisions) {
    const std::string report = SampleReport(division);
    const auto answer = Http("POST", intake, {kReportType}, report);
    ASSERT_EQ(answer.status, 201) << answer.body;
    EXPECT_EQ(answer.Header("content-type"), "application/json");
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

TEST_F(IntakeTest, TheWorksComeInMultipartBesideTheReport) {
  const auto [body, type] = MultipartBody({{"report", "AB-ART.APP", SampleReport(Artist)},
                                           {"works", "LOGO.ANS", std::string("\x1B[0m\0\xFF", 6)},
                                           {"works", "../../etc/x.png", "png"}});
  const auto answer = Http("POST", intake, {type}, body);
  ASSERT_EQ(answer.status, 201) << answer.body;
  Store store(data.path());
  const auto works = store.Works(IdOf(answer));
  ASSERT_EQ(works.size(), 2u);
  EXPECT_EQ(works[0].name, "LOGO.ANS");
  EXPECT_EQ(works[0].bytes, std::string("\x1B[0m\0\xFF", 6));
  EXPECT_EQ(works[1].bytes, "png");
  EXPECT_EQ(store.Get(IdOf(answer))->report, SampleReport(Artist));
}

TEST_F(IntakeTest, EachRefusalHasItsStatusAndOneLineAndKeepsNothing) {
  const std::string report = SampleReport(Artist);
  std::string truncated = report.substr(0, report.size() / 2);
  std::string lineFeeds = report;
  for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;) lineFeeds.erase(at, 1);
  const auto multipart = [](std::vector<Part> parts) { return MultipartBody(parts); };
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
    long status;
  } cases[] = {
      {"not a report", kReportType, "hello\r\n", 422},
      {"half a report", kReportType, truncated, 422},
      {"line feeds alone", kReportType, lineFeeds, 422},
      {"an empty body", kReportType, "", 422},
      {"a report too large", kReportType, report + std::string(9000, 'x'), 413},
      {"UTF-8", "Content-Type: text/plain; charset=utf-8", report, 415},
      {"JSON", "Content-Type: application/json", "{}", 415},
      {"no type", "Content-Type:", report, 415},
      {"multipart without a boundary", "Content-Type: multipart/form-data", report, 400},
      {"multipart broken", noReport.second, noReport.first.substr(0, 40), 400},
      {"multipart without a report", noReport.second, noReport.first, 400},
      {"two reports", twoReports.second, twoReports.first, 400},
      {"another part", otherPart.second, otherPart.first, 400},
      {"works with Distribution", distributionWorks.second, distributionWorks.first, 422},
      {"too many works", tooManyWorks.second, tooManyWorks.first, 413},
      {"works too large", worksTooLarge.second, worksTooLarge.first, 413},
      {"a report part not a report", notReportPart.second, notReportPart.first, 422},
      {"a body over the limit", kReportType, std::string(64 * 1024, 'x'), 413},
  };
  for (const auto& c : cases) {
    const auto answer = Http("POST", intake, {c.type}, c.body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.Header("content-type"), "application/json") << c.what;
    const std::string error = ErrorOf(answer);
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
  EXPECT_NE(ErrorOf(Http("POST", intake, {kReportType}, "hello\r\n")).find("line 1: expected"),
            std::string::npos);
  // What the reader expected, rule characters and all, in one line of JSON.
  std::string heading = report;
  heading.replace(heading.find("\xC4 General"), 1, "-");
  const auto broken = Http("POST", intake, {kReportType}, heading);
  EXPECT_EQ(broken.status, 422);
  EXPECT_NE(ErrorOf(broken).find("line 3: expected \""), std::string::npos) << broken.body;
  // Without a length, a body over the limit is refused when it ends.
  const auto chunked = Http("POST", intake, {kReportType, "Transfer-Encoding: chunked"},
                            std::string(100 * 1024, 'x'));
  EXPECT_EQ(chunked.status, 413) << chunked.body;
  EXPECT_EQ(Http("GET", intake).status, 405);
  EXPECT_EQ(Http("POST", intake, {kReportType, "Authorization: Bearer 1234"}, report).status, 401);
  EXPECT_TRUE(Store(data.path()).List({}).empty());
}

// At /api/hq and at the page's own hq.json, which a static host serves
// saying that there is no headquarters.
TEST_F(IntakeTest, TellsThePageWhatItTakes) {
  for (const char* path : {"/api/hq", "/hq.json"}) {
    const auto answer = Http("GET", server.url() + path);
    ASSERT_EQ(answer.status, 200) << path;
    const auto json = nlohmann::json::parse(answer.body);
    EXPECT_EQ(json["accepting"], true) << path;
    EXPECT_EQ(json["works"]["files"], 3) << path;
    EXPECT_EQ(json["works"]["bytes"], 4096) << path;
  }
}

// A raw connection to the server's port on the loopback.
class Connection {
 public:
  explicit Connection(const std::string& url) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { ::close(socket_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return connected_; }
  bool Send(std::string_view bytes) {
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // Whether the server has closed its side: end of input or a reset.
  bool Closed() {
    pollfd wait{socket_, POLLIN, 0};
    if (::poll(&wait, 1, 0) <= 0) return false;
    char byte;
    return ::recv(socket_, &byte, 1, MSG_DONTWAIT) <= 0;
  }

 private:
  int socket_;
  bool connected_ = false;
};

// Sends `bytes` a byte every 200 ms: the seconds until the server cut the
// connection off, or nothing if it had not after 12 s.
std::optional<double> SecondsUntilCutOff(const std::string& url, const std::string& bytes) {
  Connection connection(url);
  if (!connection.connected()) return std::nullopt;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(12);
       ++i) {
    if (connection.Closed() || !connection.Send(bytes.substr(i % bytes.size(), 1)))
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return std::nullopt;
}

TEST(IntakeLimits, AClientThatTricklesIsCutOffHeadersOrBody) {
  testing::ScratchFolder data;
  testing::HqServer server(data.path(), {"--request-timeout", "2", "--idle-timeout", "5"});
  const std::string headers =
      "POST /api/applications HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
      "X-Padding: " +
      std::string(200, 'p') + "\r\n";
  const auto inHeaders = SecondsUntilCutOff(server.url(), headers);
  ASSERT_TRUE(inHeaders) << "a trickle of headers was never cut off";
  EXPECT_GE(*inHeaders, 1.5);

  const auto inBody = SecondsUntilCutOff(server.url(),
                                         "POST /api/applications HTTP/1.1\r\nHost: x\r\n"
                                         "Content-Length: 4000\r\n\r\n" +
                                             std::string(4000, 'x'));
  EXPECT_TRUE(inBody) << "a trickle of a body was never cut off";
  // Nothing half-sent was kept, and the server still answers.
  EXPECT_EQ(Http("GET", server.url() + "/api/hq").status, 200);
  EXPECT_TRUE(Store(data.path()).List({}).empty());
}

TEST(IntakeLimits, NoMoreConnectionsThanAllowedAtOnceAndIdleOnesAreClosed) {
  testing::ScratchFolder data;
  testing::HqServer server(data.path(), {"--connections", "4", "--idle-timeout", "2"});
  std::vector<std::unique_ptr<Connection>> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(std::make_unique<Connection>(server.url()));
    ASSERT_TRUE(idle.back()->connected());
  }
  // A fifth waits, not taken, while the four are open...
  EXPECT_EQ(Http("GET", server.url() + "/api/hq", {}, "", 1).status, 0);
  // ...and is served once the idle ones are closed by the server.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  for (const auto& connection : idle) EXPECT_TRUE(connection->Closed());
  EXPECT_EQ(Http("GET", server.url() + "/api/hq", {}, "", 5).status, 200);
}

TEST(IntakeLimits, TooManyApplicationsFromOneAddressInAMinute) {
  testing::ScratchFolder data;
  testing::HqServer server(data.path(), {"--rate", "3"});
  const std::string intake = server.url() + "/api/applications";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Http("POST", intake, {kReportType}, SampleReport(Courier)).status, 201);
  const auto refused = Http("POST", intake, {kReportType}, SampleReport(Courier));
  EXPECT_EQ(refused.status, 429);
  EXPECT_FALSE(ErrorOf(refused).empty());
  EXPECT_EQ(Store(data.path()).List({}).size(), 3u);
}

TEST(IntakeLimits, BehindTheProxyTheForwardedAddressCountsAndNoOneElsesHeader) {
  testing::ScratchFolder data;
  testing::HqServer server(data.path(), {"--rate", "1", "--proxy", "127.0.0.1"});
  const std::string intake = server.url() + "/api/applications";
  auto from = [&](const std::string& address) {
    return Http("POST", intake, {kReportType, "X-Forwarded-For: 10.9.9.9, " + address},
                SampleReport(Courier))
        .status;
  };
  EXPECT_EQ(from("10.0.0.1"), 201);
  EXPECT_EQ(from("10.0.0.1"), 429);
  EXPECT_EQ(from("10.0.0.2"), 201);

  testing::ScratchFolder direct;
  testing::HqServer unproxied(direct.path(), {"--rate", "1"});
  auto spoofed = [&](const std::string& address) {
    return Http("POST", unproxied.url() + "/api/applications",
                {kReportType, "X-Forwarded-For: " + address}, SampleReport(Courier))
        .status;
  };
  EXPECT_EQ(spoofed("10.0.0.1"), 201);
  EXPECT_EQ(spoofed("10.0.0.2"), 429);
}

TEST(IntakeLimits, ANodeIsKnownByItsTokenAndNamedAsTheSource) {
  testing::ScratchFolder data;
  const auto added = testing::RunHq({"node", "add", "obelisk", "--data", data.path().string()});
  ASSERT_EQ(added.status, 0);
  const std::string token = added.output.substr(0, added.output.find('\n'));
  EXPECT_EQ(token.size(), 64u);
  testing::HqServer server(data.path(), {"--rate", "1"});
  const std::string intake = server.url() + "/api/applications";
  // Not held to the public's rate.
  for (int i = 0; i < 3; ++i) {
    const auto answer =
        Http("POST", intake, {kReportType, "Authorization: Bearer " + token}, SampleReport(Lit));
    ASSERT_EQ(answer.status, 201);
    const auto stored = Store(data.path()).Get(IdOf(answer));
    EXPECT_EQ(stored->summary.origin.source, "node");
    EXPECT_EQ(stored->summary.origin.detail, "obelisk");
  }
}

}  // namespace
}  // namespace hq
