#include "platform/host/wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/host/noted_signals.h"

namespace host {
namespace {

constexpr SteadyTime kPassed = 0;

// A pipe, of which the case keeps some ends open.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    for (const int end : ends)
      if (end >= 0) close(end);
  }
  void Close(int which) {
    close(ends[which]);
    ends[which] = -1;
  }
  int ends[2] = {-1, -1};
};

struct Case {
  std::string name;
  bool bytesWaiting;
  bool readEndClosed;
  bool writeEndClosed;
  Watch::For what;
  bool ready;
  bool ended;
};

class WaitOnAPipe : public testing::TestWithParam<Case> {};

TEST_P(WaitOnAPipe, FindsWhatTheDescriptorHas) {
  const Case& c = GetParam();
  Pipe pipe;
  if (c.bytesWaiting) {
    ASSERT_EQ(write(pipe.ends[1], "x", 1), 1);
  }
  if (c.readEndClosed) pipe.Close(0);
  if (c.writeEndClosed) pipe.Close(1);
  Watch watch{pipe.ends[c.what == Watch::For::Reading ? 0 : 1], c.what};
  EXPECT_EQ(Wait({&watch, 1}, kPassed), c.ready || c.ended);
  EXPECT_EQ(watch.ready, c.ready);
  EXPECT_EQ(watch.ended, c.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Host, WaitOnAPipe,
    testing::Values(Case{"BytesToRead", true, false, false, Watch::For::Reading, true, false},
                    Case{"NothingToRead", false, false, false, Watch::For::Reading, false, false},
                    Case{"WriterGone", false, false, true, Watch::For::Reading, false, true},
                    Case{"BytesLeftByAWriterGone", true, false, true, Watch::For::Reading, true,
                         true},
                    Case{"RoomToWrite", false, false, false, Watch::For::Writing, true, false},
                    Case{"ReaderGone", false, true, false, Watch::For::Writing, true, true}),
    [](const testing::TestParamInfo<Case>& shown) { return shown.param.name; });

TEST(Wait, LeavesOutADescriptorNotWatched) {
  Pipe pipe;
  ASSERT_EQ(write(pipe.ends[1], "x", 1), 1);
  Watch watches[] = {{-1, Watch::For::Reading}, {pipe.ends[0], Watch::For::Reading}};
  EXPECT_TRUE(Wait(watches, kPassed));
  EXPECT_FALSE(watches[0].ready || watches[0].ended);
  EXPECT_TRUE(watches[1].ready);
}

TEST(Wait, ANotedSignalEndsAWaitWithoutDeadlineUntilItsTakerDrainsIt) {
  NoteSignals({SIGUSR1});
  raise(SIGUSR1);
  Watch notes = NotesWatch();
  EXPECT_TRUE(Wait({&notes, 1}, std::nullopt));
  EXPECT_TRUE(notes.ready);
  EXPECT_TRUE(LookNow(WakeDescriptor(), Watch::For::Reading).ready);
  EXPECT_TRUE(TakeNotedSignal(SIGUSR1));
  DrainWakes();
  EXPECT_FALSE(LookNow(WakeDescriptor(), Watch::For::Reading).ready);
  EXPECT_FALSE(SignalNoted(SIGUSR1));
  signal(SIGUSR1, SIG_DFL);
}

}  // namespace
}  // namespace host
