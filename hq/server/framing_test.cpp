#include <gtest/gtest.h>

#include <regex>

#include "hq/testing/hq_server.h"
#include "hq/testing/raw_connection.h"
#include "hq/testing/scratch_folder.h"

// Requests whose framing two readers could take two ways, sent as bytes
// over the wire: each is answered once and its connection closed, so
// that nothing after it is taken for a request.

namespace hq {
namespace {

// What follows each request on its connection: a request of its own if
// the refused one's framing were taken another way.
constexpr std::string_view kSmuggled = "GET /api/hq HTTP/1.1\r\nHost: x\r\n\r\n";

struct Case {
  const char* what;
  std::string head;  // up to the blank line
  std::string body;
  int status;
  bool refused = true;
};

class Framing : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    data = new testing::ScratchFolder;
    server = new testing::HqServer(data->path());
  }
  static void TearDownTestSuite() {
    delete server;
    delete data;
  }
  static testing::ScratchFolder* data;
  static testing::HqServer* server;
};
testing::ScratchFolder* Framing::data = nullptr;
testing::HqServer* Framing::server = nullptr;

TEST_P(Framing, IsAnsweredOnceAndSoundOnesAsUsual) {
  const Case& c = GetParam();
  testing::RawConnection connection(server->url());
  connection.Send(c.head + "\r\n" + c.body + std::string(kSmuggled));
  bool closed = false;
  const std::string answer = connection.ReadAll(std::chrono::milliseconds(1500), &closed);
  const std::regex statusLine("(^|\n)HTTP/1\\.1 (\\d{3}) ");
  std::vector<int> statuses;
  for (std::sregex_iterator line(answer.begin(), answer.end(), statusLine), end; line != end;
       ++line)
    statuses.push_back(std::stoi((*line)[2]));
  ASSERT_FALSE(statuses.empty()) << answer;
  EXPECT_EQ(statuses.front(), c.status) << answer;
  if (c.refused) {
    EXPECT_EQ(statuses.size(), 1u) << answer;
    EXPECT_TRUE(closed);
    EXPECT_NE(answer.find("\"error\""), std::string::npos) << answer;
  } else {
    // A sound request, then the one after it on the same connection.
    EXPECT_EQ(statuses.size(), 2u) << answer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Framing,
    ::testing::Values(Case{"two lengths",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
                           "Content-Length: 33\r\n",
                           "", 400},
                      Case{"the same length twice",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n"
                           "Content-Length: 2\r\n",
                           "{}", 400},
                      Case{"a length and chunks",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
                           "Transfer-Encoding: chunked\r\n",
                           "0\r\n\r\n", 400},
                      Case{"chunks and a length",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\n"
                           "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n",
                           "0\r\n\r\n", 400},
                      Case{"two encodings",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                           "Transfer-Encoding: identity\r\n",
                           "0\r\n\r\n", 400},
                      Case{"an encoding not chunked",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\n"
                           "Transfer-Encoding: gzip\r\n",
                           "", 501},
                      Case{"chunked after another",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\n"
                           "Transfer-Encoding: gzip, chunked\r\n",
                           "0\r\n\r\n", 501},
                      Case{"HTTP/1.1 without Host", "GET /api/hq HTTP/1.1\r\n", "", 400},
                      Case{"two Hosts", "GET /api/hq HTTP/1.1\r\nHost: a\r\nHost: b\r\n", "", 400},
                      Case{"chunks alone",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: Chunked\r\n",
                           "0\r\n\r\n", 405, false},
                      Case{"one length",
                           "POST /api/hq HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n", "{}", 405,
                           false},
                      Case{"HTTP/1.0 without Host",
                           "GET /api/hq HTTP/1.0\r\nConnection: keep-alive\r\n", "", 200, false}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace hq
