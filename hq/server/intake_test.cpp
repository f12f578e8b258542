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
using testing::SampleReport;

constexpr const char* kReportType = "Content-Type: text/plain; charset=IBM437";

std::string ErrorOf(const HttpAnswer& answer) {
  const auto json = nlohmann::json::parse(answer.body, nullptr, false);
  return json.is_object() && json.contains("error") ? json["error"].get<std::string>() : "";
}

// Rate 0 lifts the limit, as one test posts more often than the default of 10 a minute. The other
// options are low so that small bodies exceed them. The folder is declared before the server, so
// the server is destroyed first, while its folder still exists.
class IntakeTest : public ::testing::Test {
 protected:
  testing::ScratchFolder data;
  testing::HqServer server{
      data.path(),
      {"--rate", "0", "--max-works", "4096", "--max-works-files", "3", "--max-report", "8192"}};
  std::string intake = server.url() + "/api/applications";
};

TEST_F(IntakeTest, ABodyOverTheLimitIsRefusedWithOrWithoutALength) {
  EXPECT_EQ(Http("POST", intake, {kReportType}, std::string(64 * 1024, 'x')).status, 413);
  // Without a length, a body over the limit is refused when it ends.
  const auto chunked = Http("POST", intake, {kReportType, "Transfer-Encoding: chunked"},
                            std::string(100 * 1024, 'x'));
  EXPECT_EQ(chunked.status, 413) << chunked.body;
  EXPECT_EQ(chunked.Header("content-type"), "application/json");
  EXPECT_FALSE(ErrorOf(chunked).empty());
  // A report within the limit is taken, its type as sent in any case.
  const auto taken =
      Http("POST", intake, {"content-type: text/plain; charset=IBM437"}, SampleReport(Lit));
  EXPECT_EQ(taken.status, 201) << taken.body;
  EXPECT_EQ(Store(data.path()).List({}).size(), 1u);
}

// A raw connection to the server's port on the loopback.
class Connection {
 public:
  // The port is what follows the last colon of the URL. A failed connect is kept in connected()
  // for the test to check, not thrown.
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
    // MSG_NOSIGNAL turns a write to a closed connection into a failed send, where SIGPIPE would
    // end the test run.
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // Whether the server has closed its side: end of input or a reset.
  bool Closed() {
    // A zero timeout makes this a glance: with nothing to read the connection counts as open. A
    // byte that was waiting is consumed and counts as open too.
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
  // The index wraps, so the bytes repeat if they run out; at five a second, 12 s is about 60
  // bytes.
  for (std::size_t i = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(12);
       ++i) {
    // A cut may show as an end of input or as a failed send, so either one stops the clock.
    if (connection.Closed() || !connection.Send(bytes.substr(i % bytes.size(), 1)))
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return std::nullopt;
}

TEST(IntakeLimits, AClientThatTricklesIsCutOffHeadersOrBody) {
  testing::ScratchFolder data;
  // A byte every 200 ms keeps resetting the 5 s idle timeout, so it is the 2 s request timeout
  // that has to end the connection.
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
  // 2.5 s is past the 2 s idle timeout, so all four must show as closed.
  for (const auto& connection : idle) EXPECT_TRUE(connection->Closed());
  EXPECT_EQ(Http("GET", server.url() + "/api/hq", {}, "", 5).status, 200);
}

TEST(IntakeLimits, BehindTheProxyTheForwardedAddressCountsAndNoOneElsesHeader) {
  testing::ScratchFolder data;
  testing::HqServer server(data.path(), {"--rate", "1", "--proxy", "127.0.0.1"});
  const std::string intake = server.url() + "/api/applications";
  int sent = 0;
  auto from = [&](const std::string& address) {
    return Http("POST", intake, {kReportType, "X-Forwarded-For: 10.9.9.9, " + address},
                SampleReport(Courier, "Courier" + std::to_string(++sent)))
        .status;
  };
  EXPECT_EQ(from("10.0.0.1"), 201);
  EXPECT_EQ(from("10.0.0.1"), 429);
  EXPECT_EQ(from("10.0.0.2"), 201);

  testing::ScratchFolder direct;
  testing::HqServer unproxied(direct.path(), {"--rate", "1"});
  auto spoofed = [&](const std::string& address) {
    return Http("POST", unproxied.url() + "/api/applications",
                {kReportType, "X-Forwarded-For: " + address},
                SampleReport(Courier, "Courier" + std::to_string(++sent)))
        .status;
  };
  EXPECT_EQ(spoofed("10.0.0.1"), 201);
  EXPECT_EQ(spoofed("10.0.0.2"), 429);
}

}  // namespace
}  // namespace hq
