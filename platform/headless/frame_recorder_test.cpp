#include "platform/headless/testing/frame_recorder.h"

#include <gtest/gtest.h>

#include "platform/headless/testing/session.h"

namespace headless::testing {
namespace {

// Each key typed into the field is answered at once: the recording holds,
// within the frame the key came in, the field as the key left it, which is
// what the next frame shows as it begins.
TEST(FrameRecorder, KeepsTheAnswerToEachKeyWithinTheFrameItCameIn) {
  const Recording recording = RecordSession();
  const Scene& typing = recording.scenes.back();
  ASSERT_EQ(typing.name, "typing 72");
  std::size_t answered = 0;
  for (const pc::Frame& answer : recording.answers) {
    const std::uint64_t next = answer.number + 1;
    if (next < typing.first || next > typing.last) continue;
    ++answered;
    // A blank typed over a blank moves the cursor alone.
    const pc::Frame& within = recording.frames[answer.number];
    EXPECT_TRUE(answer.text != within.text || answer.cursorColumn != within.cursorColumn)
        << answer.number;
    EXPECT_EQ(answer.text, recording.frames[next].text) << answer.number;
    EXPECT_EQ(answer.cursorColumn, recording.frames[next].cursorColumn) << answer.number;
  }
  EXPECT_EQ(answered, 72u);
}

}  // namespace
}  // namespace headless::testing
