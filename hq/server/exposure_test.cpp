#include <gtest/gtest.h>

#include <thread>

#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/raw_connection.h"
#include "hq/testing/scratch_folder.h"

// How the server stands on the open network: the addresses it listens on,
// and a reverse proxy left unnamed.

namespace hq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(Exposure, ListeningOnEveryIPv6AddressTakesIPv4Too) {
  testing::ScratchFolder data;
  testing::HqServer server(data.path(), {"--listen", "[::]:0"});
  const std::string port = server.url().substr(server.url().rfind(':') + 1);
  EXPECT_EQ(testing::Http("GET", "http://[::1]:" + port + "/api/hq").status, 200);
  testing::RawConnection overIPv4(server.url());
  overIPv4.Send("GET /api/hq HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(overIPv4.ReadAll(500ms).find("200 OK"), std::string::npos);
}

TEST(Exposure, AForwardedAddressFromAnAddressNotNamedByProxyIsWarnedOfOnce) {
  testing::ScratchFolder data;
  const fs::path errors = data.path() / "errors";
  testing::HqServer server(data.path(), {}, errors);
  EXPECT_EQ(testing::Http("GET", server.url() + "/api/hq").status, 200);
  EXPECT_TRUE(testing::LogLinesWith(errors, "not named by --proxy").empty());
  for (int i = 0; i < 3; ++i)
    testing::Http("GET", server.url() + "/api/hq", {"X-Forwarded-For: 203.0.113.9"});
  const auto warned =
      testing::LogLinesWith(errors, "warning: forwarded request from an address not named");
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned.front().find("address=127.0.0.1"), std::string::npos) << warned.front();
}

TEST(Exposure, BodiesHeldAtOnceAreBoundedAndARequestOverTheBoundIsToldToComeBack) {
  testing::ScratchFolder data;
  testing::HqServer server(data.path(),
                           {"--max-works", "4000000", "--max-bodies-memory", "1000000"});
  const std::string head =
      "POST /api/applications HTTP/1.1\r\nHost: x\r\n"
      "Content-Type: text/plain; charset=IBM437\r\n";
  const std::string large = "Content-Length: 700000\r\n\r\n";
  {
    // One held, half sent.
    testing::RawConnection holding(server.url());
    holding.Send(head + large + std::string(1000, 'x'));
    std::this_thread::sleep_for(200ms);
    testing::RawConnection second(server.url());
    second.Send(head + large);
    const std::string answer = second.ReadAll(1000ms);
    EXPECT_NE(answer.find("HTTP/1.1 503"), std::string::npos) << answer;
    EXPECT_NE(answer.find("Retry-After: 5"), std::string::npos) << answer;
    // A small one still fits beside it.
    EXPECT_NE(testing::Http("GET", server.url() + "/api/hq").status, 503);
  }
  // Once the first is gone, its room is free again: the body is taken in
  // and read (and refused as no report), not turned away.
  std::this_thread::sleep_for(300ms);
  const auto third =
      testing::Http("POST", server.url() + "/api/applications",
                    {"Content-Type: text/plain; charset=IBM437"}, std::string(700000, 'x'));
  EXPECT_NE(third.status, 503);
  EXPECT_NE(third.status, 0);
}

}  // namespace
}  // namespace hq
