// Every frame of a whole application through the screen writer, in every
// colour mode, fed to libvterm: after each frame the terminal holds exactly
// the frame's glyphs and colours, through the terminal's resizes too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_face.h"
#include "platform/headless/run.h"
#include "platform/headless/testing/frame_recorder.h"
#include "platform/pc/machine.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/testing/vterm_mirror.h"
#include "shell/program.h"
#include "tests/robustness/testing/whole_application.h"

namespace terminal {
namespace {

struct TerminalSize {
  int columns, rows;
};

// The terminal is resized now and then, as a person drags its window.
constexpr TerminalSize kSizes[] = {{80, 25}, {132, 43}, {81, 26}, {100, 30}};
// With four sizes, the cycle starts over after 400 frames.
constexpr std::size_t kFramesBetweenResizes = 100;

// Runs the application to its end on scripted keys and returns the frames recorded on the way. The
// recorder wraps the headless face and is attached in its place, so it has to be set up before the
// run starts.
std::vector<pc::Frame> WholeApplicationFrames() {
  const ApplicantKeys applicant = WholeApplication();
  headless::HeadlessFace clock(applicant.keys(), 15'000);
  headless::testing::FrameRecorder recorder(clock);
  const auto run = headless::Run(headless::Timeline(),
                                 [&recorder] {
                                   pc::InstalledMachine().AttachFace(&recorder);
                                   RunProgram();
                                 },
                                 {.trace = false});
  // A run that ended otherwise may have recorded only part of the application, and the test would
  // then pass on less than it claims to cover.
  if (run.outcome != headless::Outcome::Exited) throw std::runtime_error("the run did not exit");
  return recorder.frames();
}

// The frames are recorded once for the suite and shared by the tests of all modes, which only read
// them. They hang on a static pointer because gtest makes a new fixture object for each test.
class VtermFramesTest : public testing::TestWithParam<ColourMode> {
 protected:
  static void SetUpTestSuite() { frames_ = new std::vector<pc::Frame>(WholeApplicationFrames()); }
  static void TearDownTestSuite() { delete frames_; }
  static std::vector<pc::Frame>* frames_;
};

std::vector<pc::Frame>* VtermFramesTest::frames_ = nullptr;

TEST_P(VtermFramesTest, TheTerminalHoldsEachFrameExactly) {
  const ColourMode mode = GetParam();
  ScreenWriter writer(mode);
  VtermMirror terminal(kSizes[0].columns, kSizes[0].rows);
  TerminalSize size = kSizes[0];
  // More than 400 frames are needed for each size to be used for its full 100 frames and for frame
  // 400 to go back from the last size to the first.
  ASSERT_GT(frames_->size(), std::size(kSizes) * kFramesBetweenResizes);
  for (std::size_t n = 0; n < frames_->size(); ++n) {
    if (n % kFramesBetweenResizes == 0) {
      // Frame 250, for example, falls in the third hundred: 250 / 100 is 2, which picks 81 by 26.
      // Frame 0 passes here too, so the writer has its origin before the first Update.
      size = kSizes[n / kFramesBetweenResizes % std::size(kSizes)];
      terminal.Resize(size.columns, size.rows);
      // Writer and terminal must be told of a resize together, and Differences below has to use
      // the same origin. The halves round down, so an odd spare column or row ends up at the right
      // or the bottom.
      writer.Reset((size.columns - pc::kColumns) / 2, (size.rows - pc::kRows) / 2);
    }
    const TerminalScreen screen = RenderFrame((*frames_)[n], mode);
    std::string bytes;
    // Writer and terminal both live on from frame to frame, so an error in one update could carry
    // over into later ones. Comparing after each frame, and stopping at the first that differs,
    // points to the update at fault.
    writer.Update(screen, bytes);
    terminal.Feed(bytes);
    const auto differences = terminal.Differences(screen, mode, (size.columns - pc::kColumns) / 2,
                                                  (size.rows - pc::kRows) / 2);
    ASSERT_EQ(differences, std::vector<std::string>{}) << "frame " << n;
  }
}

// The names become part of the test names, where gtest allows only letters, digits and
// underscores. Monochrome has a name here but is not among the modes run.
INSTANTIATE_TEST_SUITE_P(Modes, VtermFramesTest,
                         testing::Values(ColourMode::TrueColour, ColourMode::Colours256,
                                         ColourMode::Colours16, ColourMode::Palette),
                         [](const testing::TestParamInfo<ColourMode>& mode) {
                           switch (mode.param) {
                             case ColourMode::TrueColour:
                               return "TrueColour";
                             case ColourMode::Colours256:
                               return "Colours256";
                             case ColourMode::Colours16:
                               return "Colours16";
                             case ColourMode::Palette:
                               return "Palette";
                             case ColourMode::Monochrome:
                               return "Monochrome";
                           }
                           return "unknown";
                         });

}  // namespace
}  // namespace terminal
