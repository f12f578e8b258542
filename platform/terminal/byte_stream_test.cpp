#include "platform/terminal/byte_stream.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/pc/keyboard.h"

namespace terminal {
namespace {

using realtime::Arrival;

// A byte stream on one end of a socket pair; the test is the other end.
class ByteStreamTest : public testing::Test {
 protected:
  ByteStreamTest() {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0);
    line_.emplace(ends_[0], ends_[0]);
    stream_.emplace(*line_, KeyDecoder(), ScreenWriter(ColourMode::Colours16));
  }
  ~ByteStreamTest() override {
    close(ends_[0]);
    close(ends_[1]);
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  realtime::Arrivals Read(std::size_t keyRoom) {
    realtime::Arrivals came;
    stream_->Read(keyRoom, came, answers_);
    return came;
  }
  static Arrival Key(char character) {
    return {Arrival::Kind::Key, pc::TypedKey(static_cast<std::uint8_t>(character))};
  }

  int ends_[2] = {-1, -1};
  std::optional<DescriptorLine> line_;
  std::optional<ByteStream> stream_;
  std::vector<Input> answers_;
};

TEST_F(ByteStreamTest, ReadsNoMoreKeysThanThePumpHasRoomForAndLeavesTheRestOnTheLine) {
  Type("abcdefgh");
  EXPECT_EQ(Read(3), (realtime::Arrivals{Key('a'), Key('b'), Key('c')}));
  EXPECT_EQ(Read(0), realtime::Arrivals{});
  EXPECT_EQ(Read(16), (realtime::Arrivals{Key('d'), Key('e'), Key('f'), Key('g'), Key('h')}));
}

TEST_F(ByteStreamTest, HandsCtrlBreakToThePumpAndAnswersToTheFaceInOrder) {
  // A key, Ctrl-C, the synchronized output answer, a key.
  Type(std::string("a\x03\x1b[?2026;2$yb"));
  EXPECT_EQ(Read(16), (realtime::Arrivals{Key('a'), {Arrival::Kind::CtrlBreak}, Key('b')}));
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0].kind, Input::Kind::SynchronizedOutput);
}

// A wait without end still ends when what the decoder holds has waited
// long enough: a lone Escape is the Escape key then.
TEST_F(ByteStreamTest, AWaitEndsForALoneEscape) {
  Type("\x1b");
  EXPECT_EQ(Read(16), realtime::Arrivals{});
  EXPECT_FALSE(stream_->Await(std::nullopt, 16, -1));
  EXPECT_EQ(Read(16), (realtime::Arrivals{{Arrival::Kind::Key, pc::Key{27, 0x01}}}));
}

TEST_F(ByteStreamTest, AWaitEndsWhenTheWakeDescriptorIsReadable) {
  int wake[2];
  ASSERT_EQ(pipe(wake), 0);
  ASSERT_EQ(write(wake[1], "x", 1), 1);
  EXPECT_TRUE(stream_->Await(std::nullopt, 16, wake[0]));
  close(wake[0]);
  close(wake[1]);
}

TEST_F(ByteStreamTest, ALineWhoseOtherEndClosedIsGone) {
  close(ends_[1]);
  ends_[1] = -1;
  EXPECT_EQ(Read(16), realtime::Arrivals{});
  EXPECT_TRUE(line_->gone());
}

}  // namespace
}  // namespace terminal
