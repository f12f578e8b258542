#include "platform/terminal/line.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/realtime/pacer.h"

namespace terminal {
namespace {

constexpr pc::timing::Nanoseconds kMillisecond = 1'000'000;

// Everything the other end can read now.
std::string ReadAll(int fd) {
  std::string got;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) return got;
    got.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

// Both kinds a caller's line is made of: a socket, and a pair of pipes (the
// board's standard streams), each with an other end that stops reading.
class LineTest : public testing::TestWithParam<bool> {
 protected:
  LineTest() {
    if (GetParam()) {
      EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_), 0);
      const int small = 4096;
      setsockopt(ends_[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
      setsockopt(ends_[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
      write_ = ends_[0];
      read_ = ends_[1];
    } else {
      EXPECT_EQ(pipe2(ends_, O_CLOEXEC), 0);
      read_ = ends_[0];
      write_ = ends_[1];
    }
    fcntl(read_, F_SETFL, O_NONBLOCK);
  }
  ~LineTest() override {
    close(ends_[0]);
    close(ends_[1]);
  }

  int ends_[2] = {-1, -1};
  int read_ = -1, write_ = -1;
};

TEST_P(LineTest, SendsWhatTheOtherEndTakesAndKeepsTheRestInOrder) {
  DescriptorLine line(write_, write_);
  // Far more than the other end holds; the descriptor stays blocking, as a
  // board or a terminal hands it over.
  std::string sent;
  for (int i = 0; sent.size() < 1024 * 1024; ++i) sent += std::to_string(i) + ",";
  const auto before = realtime::SteadyNow();
  line.Send(sent);
  EXPECT_LT(realtime::SteadyNow() - before, 1000 * kMillisecond) << "never waits";
  EXPECT_GT(line.pending(), 0u);
  ASSERT_TRUE(line.undrainedSince());
  EXPECT_GE(*line.undrainedSince(), before);
  EXPECT_FALSE(line.gone());

  // A drain with a bound ends at it while the other end reads nothing.
  EXPECT_FALSE(line.Drain(realtime::SteadyNow() + 50 * kMillisecond));
  EXPECT_GT(line.pending(), 0u);

  std::string got;
  while (line.pending() > 0) {
    got += ReadAll(read_);
    line.Flush();
  }
  got += ReadAll(read_);
  EXPECT_EQ(got, sent) << "every byte, in order";
  EXPECT_EQ(line.undrainedSince(), std::nullopt) << "drained";
}

TEST_P(LineTest, IsGoneOnceTheOtherEndHasClosed) {
  // As the door has it: a write to a closed pipe fails instead.
  signal(SIGPIPE, SIG_IGN);
  DescriptorLine line(write_, write_);
  close(read_);
  ends_[GetParam() ? 1 : 0] = -1;
  line.Send("bytes");
  line.Flush();
  EXPECT_TRUE(line.gone());
}

INSTANTIATE_TEST_SUITE_P(Descriptors, LineTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "Socket" : "Pipe";
                         });

}  // namespace
}  // namespace terminal
