// Palette mode against the 24-bit mode, frame by frame, over the recorded
// start-up fade and screen change: a terminal that keeps a palette shows
// the same colours in every cell.

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/testing/session.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/testing/terminal_model.h"

namespace terminal {
namespace {

// What a person sees in a cell: its background, and its glyph in its
// foreground unless the two colours are one.
struct Look {
  std::string glyph;
  pc::Rgb foreground, background;
  friend bool operator==(const Look&, const Look&) = default;
};

Look LookOf(const TerminalModel& model, int column, int row) {
  const TerminalModel::Cell& cell = model.At(column, row);
  Look look{cell.glyph, model.Shown(cell, false), model.Shown(cell, true)};
  if (look.glyph == " " || look.foreground == look.background) look = {" ", {}, look.background};
  return look;
}

std::string Describe(const Look& look) {
  const auto rgb = [](pc::Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  };
  return "'" + look.glyph + "' " + rgb(look.foreground) + " on " + rgb(look.background);
}

class PaletteFramesTest : public testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    recording_ = new headless::testing::Recording(headless::testing::RecordSession());
  }
  static void TearDownTestSuite() { delete recording_; }
  static headless::testing::Recording* recording_;
};

headless::testing::Recording* PaletteFramesTest::recording_ = nullptr;

TEST_P(PaletteFramesTest, ShowsTheColoursOfTheTrueColourModeAfterEveryFrame) {
  const headless::testing::Scene* scene = nullptr;
  for (const headless::testing::Scene& s : recording_->scenes) {
    if (s.name == GetParam()) scene = &s;
  }
  ASSERT_NE(scene, nullptr);
  ScreenWriter trueColour(ColourMode::TrueColour);
  ScreenWriter palette(ColourMode::Palette);
  TerminalModel shownTrue(pc::kColumns, pc::kRows), shownPalette(pc::kColumns, pc::kRows);
  int fadeSteps = 0;
  for (std::uint64_t n = scene->first; n <= scene->last; ++n) {
    const pc::Frame& frame = recording_->frames[n];
    if (n > scene->first && frame.dac != recording_->frames[n - 1].dac) ++fadeSteps;
    std::string bytes;
    trueColour.Update(RenderFrame(frame, ColourMode::TrueColour), bytes);
    shownTrue.Feed(bytes);
    bytes.clear();
    palette.Update(RenderFrame(frame, ColourMode::Palette), bytes);
    shownPalette.Feed(bytes);
    ASSERT_EQ(shownPalette.faults(), std::vector<std::string>{});
    for (int row = 0; row < pc::kRows; ++row) {
      for (int column = 0; column < pc::kColumns; ++column) {
        const Look want = LookOf(shownTrue, column, row);
        const Look got = LookOf(shownPalette, column, row);
        ASSERT_EQ(got, want) << "frame " << n << " cell " << column << "," << row << ": "
                             << Describe(got) << " instead of " << Describe(want);
      }
    }
  }
  EXPECT_GE(fadeSteps, 60);  // the frames are those of a fade
}

INSTANTIATE_TEST_SUITE_P(Scenes, PaletteFramesTest, testing::Values("start-up", "screen change"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return param.param == "start-up" ? "StartUp" : "ScreenChange";
                         });

}  // namespace
}  // namespace terminal
