#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "hq/testing/hq_server.h"
#include "hq/testing/raw_connection.h"
#include "hq/testing/scratch_folder.h"

// The request timeout bounds receiving a request, from its first byte; an
// answer is bounded by its progress. Over the wire, with a request timeout
// of two seconds.

namespace hq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kLarge = 12 << 20;

class SlowClients : public ::testing::Test {
 protected:
  // The applicant's page with a large file beside it.
  static fs::path WritePage(const fs::path& folder) {
    std::ofstream(folder / "index.html") << "<!doctype html>";
    std::mt19937 random(7);
    std::string bytes(kLarge, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    std::ofstream(folder / "large.bin", std::ios::binary) << bytes;
    return folder;
  }

  // Reads an answer's head and then its body at about `rate` bytes a
  // second, stopping for `pause` once after the first MiB: the body's
  // bytes read before the server closed or all came.
  std::size_t Download(std::size_t rate, std::chrono::milliseconds pause) {
    testing::RawConnection connection(server.url(), 64 << 10);
    connection.Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
      const std::string more = connection.Read(4096, 5000ms);
      if (more.empty()) return 0;
      head += more;
    }
    std::size_t body = head.size() - head.find("\r\n\r\n") - 4;
    bool paused = false;
    while (body < kLarge) {
      const std::string more = connection.Read(16 << 10, 5000ms);
      if (more.empty()) break;
      body += more.size();
      std::this_thread::sleep_for(std::chrono::microseconds(more.size() * 1000000 / rate));
      if (!paused && body > (1 << 20)) {
        std::this_thread::sleep_for(pause);
        paused = true;
      }
    }
    return body;
  }

  testing::ScratchFolder data;
  testing::ScratchFolder page;
  testing::HqServer server{data.path(),
                           {"--page", WritePage(page.path()).string(), "--request-timeout", "2",
                            "--idle-timeout", "30"}};
};

TEST_F(SlowClients, ALargeAnswerReadSlowerThanTheRequestTimeoutComesWhole) {
  // About four seconds for the whole.
  EXPECT_EQ(Download(3 << 20, 0ms), kLarge);
}

TEST_F(SlowClients, AnAnswerThatStopsMovingIsCut) {
  // The idle timeout would wait 30 s; five seconds without progress cut it.
  EXPECT_LT(Download(16 << 20, 5000ms), kLarge);
}

TEST_F(SlowClients, TheWaitBetweenRequestsOnAConnectionDoesNotCountAgainstTheNext) {
  testing::RawConnection connection(server.url());
  const std::string request = "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n";
  connection.Send(request);
  EXPECT_NE(connection.ReadAll(500ms).find("200 OK"), std::string::npos);
  std::this_thread::sleep_for(1500ms);
  // Sent over a second: inside its own two seconds, not inside those since the first.
  for (std::size_t at = 0; at < request.size(); at += 8) {
    connection.Send(request.substr(at, 8));
    std::this_thread::sleep_for(1000ms * 8 / request.size());
  }
  EXPECT_NE(connection.ReadAll(500ms).find("200 OK"), std::string::npos);
}

// Addresses trickling requests under the idle timeout hold no more than
// their share of the connections: an eighth of 16 each, here.
TEST(TricklingAddresses, HoldNoMoreThanTheirShareOfTheConnections) {
  testing::ScratchFolder data;
  testing::HqServer server{data.path(), {"--connections", "16", "--idle-timeout", "30"}};
  const auto trickle = [&](const char* from) {
    auto connection = std::make_unique<testing::RawConnection>(server.url(), 0, from);
    connection->Send("GET /api/hq HTTP/1.1\r\n");
    return connection;
  };
  const auto answered = [](testing::RawConnection& connection) {
    connection.Send("Host: x\r\n\r\n");
    return connection.ReadAll(500ms).find("200 OK") != std::string::npos;
  };
  std::vector<std::unique_ptr<testing::RawConnection>> held;
  for (int i = 0; i < 2; ++i) held.push_back(trickle("127.0.0.2"));
  // The third from the same address is closed unanswered.
  testing::RawConnection third(server.url(), 0, "127.0.0.2");
  bool closed = false;
  EXPECT_EQ(third.ReadAll(2000ms, &closed), "");
  EXPECT_TRUE(closed);
  // Another address still gets in while the first holds its share.
  auto other = trickle("127.0.0.3");
  EXPECT_TRUE(answered(*other));
  EXPECT_TRUE(answered(*held.front()));
}

}  // namespace
}  // namespace hq
