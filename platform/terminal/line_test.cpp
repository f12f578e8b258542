#include "platform/terminal/line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/realtime/pacer.h"

namespace terminal {
namespace {

using pc::timing::kMillisecond;

// One end of a socket pair, non-blocking and full: the other end reads nothing.
class FullLineTest : public testing::Test {
 protected:
  FullLineTest() {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0);
    fcntl(ends_[0], F_SETFL, fcntl(ends_[0], F_GETFL) | O_NONBLOCK);
    const std::string block(4096, 'x');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
      while (write(ends_[0], block.data(), size) > 0) {
      }
    }
  }
  ~FullLineTest() override {
    close(ends_[0]);
    close(ends_[1]);
  }

  int ends_[2] = {-1, -1};
};

// What the other end does not take by the deadline is left unsent, and the
// write returns then, not later.
TEST_F(FullLineTest, AWriteByADeadlineEndsAtIt) {
  const std::string bytes = "given back";
  std::string_view rest = bytes;
  const pc::timing::Nanoseconds start = realtime::SteadyNow();
  EXPECT_EQ(WriteOut(ends_[0], rest, {}, start + 100 * kMillisecond), WriteEnd::Late);
  const pc::timing::Nanoseconds took = realtime::SteadyNow() - start;
  EXPECT_GE(took, 100 * kMillisecond);
  EXPECT_LT(took, 600 * kMillisecond);
  EXPECT_EQ(rest, bytes);

  // A deadline already past: at once.
  EXPECT_EQ(WriteOut(ends_[0], rest, {}, start), WriteEnd::Late);
}

TEST_F(FullLineTest, ALineSendsByItsDeadlineAndStaysForWhatFollows) {
  DescriptorLine line(ends_[1], ends_[0]);
  const pc::timing::Nanoseconds start = realtime::SteadyNow();
  line.SendBy("given back", start + 50 * kMillisecond);
  EXPECT_LT(realtime::SteadyNow() - start, 500 * kMillisecond);
  EXPECT_FALSE(line.gone());  // slow, not gone

  // Once the other end reads, what is sent by a deadline goes whole.
  std::string drained(1 << 20, '\0');
  while (read(ends_[1], drained.data(), drained.size()) == static_cast<ssize_t>(drained.size())) {
  }
  line.SendBy("given back", realtime::SteadyNow() + 50 * kMillisecond);
  EXPECT_FALSE(line.gone());
}

TEST(LineTest, AWriteToAnEndThatClosedFails) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
  close(ends[1]);
  signal(SIGPIPE, SIG_IGN);
  std::string_view bytes = "x";
  EXPECT_EQ(WriteOut(ends[0], bytes, {}, realtime::SteadyNow() + kMillisecond), WriteEnd::Failed);
  close(ends[0]);
}

}  // namespace
}  // namespace terminal
