// Still screens: every screen at once at its full colours, and nothing that
// moves while the program waits; off, the faithful fades and shimmer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "display/video.h"
#include "platform/pc/face.h"
#include "platform/pc/machine.h"
#include "platform/pc/run.h"
#include "resources/screens.h"
#include "resources/tables.h"
#include "shell/process_state.h"
#include "shell/program.h"

namespace {

using pc::timing::Nanoseconds;

constexpr Nanoseconds kIdle = 1'000'000'000;
// What the program draws once it waits is drawn by then.
constexpr Nanoseconds kSettled = 100'000'000;

struct Done {};

// Takes each frame as a face would show it, at its first turn in that
// frame, until the program has waited for a key for `kIdle`.
class FrameRecorder : public pc::Face {
 public:
  void Sync(pc::Machine& machine) override {
    const std::uint64_t frame = pc::timing::FrameAt(machine.Now());
    if (frames.empty() || frame != lastFrame_) frames.push_back(machine.Snapshot());
    lastFrame_ = frame;
    if (!machine.LookingForKeys()) return;
    if (!waitingSince_) waitingSince_ = machine.Now();
    if (!settled_ && machine.Now() - *waitingSince_ >= kSettled) {
      settled_ = true;
      changesWhenWaiting = machine.Changes();
    } else if (machine.Now() - *waitingSince_ >= kIdle) {
      changesAtEnd = machine.Changes();
      throw Done{};
    }
  }
  void AwaitInput(pc::Machine&) override { throw Done{}; }

  std::vector<pc::Frame> frames;
  std::uint64_t changesWhenWaiting = 0, changesAtEnd = 0;

 private:
  std::uint64_t lastFrame_ = 0;
  std::optional<Nanoseconds> waitingSince_;
  bool settled_ = false;
};

FrameRecorder RunToTheMenu(bool still) {
  ResetProcessState();
  FrameRecorder recorder;
  pc::Machine machine;
  try {
    pc::Run(machine, recorder, [still] {
      StillScreens = still;
      RunProgram();
    });
  } catch (const Done&) {
  }
  return recorder;
}

// Whether anything can be seen: a character other than a blank, in a
// palette other than black.
bool ShowsSomething(const pc::Frame& frame) {
  bool text = false;
  for (std::size_t i = 0; i < frame.text.size(); i += 2) {
    const std::uint8_t c = frame.text[i];
    text = text || (c != 0 && c != ' ' && c != 0xFF);
  }
  return text &&
         !std::ranges::all_of(frame.dac, [](const pc::DacEntry& e) { return e == pc::DacEntry{}; });
}

std::uint8_t ForegroundAt(const pc::Frame& frame, int column, int row) {
  return frame.text[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)] & 0x0F;
}

TEST(StillScreensTest, TheMenuIsCompleteInItsFirstFrameAndNothingChangesAfter) {
  const FrameRecorder still = RunToTheMenu(true);
  ASSERT_FALSE(still.frames.empty());
  const pc::Frame& menu = still.frames.back();
  const auto first = std::ranges::find_if(still.frames, ShowsSomething);
  ASSERT_NE(first, still.frames.end());
  for (auto frame = first; frame != still.frames.end(); ++frame) {
    EXPECT_EQ(frame->text, menu.text) << frame->number;
    EXPECT_EQ(frame->dac, menu.dac) << frame->number;
  }
  EXPECT_EQ(still.changesAtEnd, still.changesWhenWaiting);
  // The highlight in the steady colour, the rules dark grey, unlike the
  // image's entry under it.
  const std::string_view label = MenuLabels[1];
  for (int i = 0; i < 26; ++i) {
    const std::uint8_t expected = label[static_cast<std::size_t>(i)] == '\xC4' ? 8 : 12;
    EXPECT_EQ(ForegroundAt(menu, 28 + i, 15), expected) << i;
  }
  const auto image = static_cast<std::size_t>(((15 - 1) * 80 + 28 - 1 + 1) * 2 + 1);
  EXPECT_NE(mainmenu[image] & 0x0F, 12);
}

// The same run as the program always was: the fade's levels one frame after
// another, and the highlight drawn a character at a time without end.
TEST(StillScreensTest, OffTheMenuFadesInAndShimmers) {
  const FrameRecorder moving = RunToTheMenu(false);
  std::set<std::uint8_t> levels;
  for (const pc::Frame& frame : moving.frames) levels.insert(frame.dac[7].r);
  EXPECT_GT(levels.size(), 30u);
  EXPECT_GT(moving.changesAtEnd, moving.changesWhenWaiting + 100);
}

}  // namespace
