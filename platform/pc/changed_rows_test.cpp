/*
 * Checks which span of rows ChangedRows reports between two frames. Each case alters a copy of one
 * base frame, and the answer is compared as a single first-to-last range, or nullopt when nothing
 * differs. Frame-wide state such as colours, font or adapter is expected to give the full height.
 */
#include "platform/pc/changed_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/timing.h"

namespace pc {
namespace {

struct ChangeCase {
  std::string name;
  std::function<void(Frame&)> change;
  std::optional<Rows> expected;
};

// A frame whose cursor stands on row 2, in the blink phase's on half.
Frame Before() {
  Frame frame;
  frame.cursorRow = 2;
  return frame;
}

class ChangedRowsTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRowsTest, AreTheRowsWhosePictureDiffers) {
  // The case edits only this copy; the earlier frame is built afresh in the comparison, so
  // whatever the case leaves alone is equal in both.
  Frame next = Before();
  GetParam().change(next);
  EXPECT_EQ(ChangedRows(Before(), next), GetParam().expected);
}

const std::uint64_t kNextBlinkPhase = timing::kFramesPerBlinkPhase;

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedRowsTest,
    testing::Values(
        ChangeCase{"Nothing", [](Frame&) {}, std::nullopt},
        ChangeCase{"ACharacter", [](Frame& f) { f.text[(7 * kColumns + 3) * 2] = 'x'; },
                   Rows{7, 7}},
        ChangeCase{"AttributesOfTwoRows",
                   [](Frame& f) {
                     // The + 1 picks the attribute byte of a cell. Rows 4 and 20 change, and the
                     // one range has to cover the unchanged rows between them.
                     f.text[(4 * kColumns) * 2 + 1] = 0x1F;
                     f.text[(20 * kColumns + 79) * 2 + 1] = 0x1F;
                   },
                   Rows{4, 20}},
        ChangeCase{"TheCursorMoved", [](Frame& f) { f.cursorRow = 9; }, Rows{2, 9}},
        ChangeCase{"TheCursorHidden", [](Frame& f) { f.cursorVisible = false; }, Rows{2, 2}},
        ChangeCase{"TheCursorShape", [](Frame& f) { f.cursorStart = 0; }, Rows{2, 2}},
        ChangeCase{"TheBlinkPhaseWithABlinkingCell",
                   [](Frame& f) {
                     // Row 2 changes because its lit cursor goes away, and row 11 because of its
                     // blinking cell, which makes the range 2 to 11.
                     f.number = kNextBlinkPhase;
                     f.cursorVisible = false;
                     f.text[(11 * kColumns) * 2 + 1] = 0x87;
                   },
                   Rows{2, 11}},
        ChangeCase{"TheBlinkPhaseBlinksTheCursor", [](Frame& f) { f.number = kNextBlinkPhase; },
                   Rows{2, 2}},
        ChangeCase{"AFrameInTheSameBlinkPhase",
                   [](Frame& f) {
                     // This is the last frame before the phase turns, so the cursor's row stays
                     // out and just the edited row 11 is reported.
                     f.number = kNextBlinkPhase - 1;
                     f.text[(11 * kColumns) * 2 + 1] = 0x87;
                   },
                   Rows{11, 11}},
        ChangeCase{"ADacEntry", [](Frame& f) { f.dac[7].g = 1; }, Rows{0, kRows - 1}},
        ChangeCase{"TheFont", [](Frame& f) { f.font[100] = 0xFF; }, Rows{0, kRows - 1}},
        ChangeCase{"TheAdapter", [](Frame& f) { f.adapter = Adapter::Cga; }, Rows{0, kRows - 1}}),
    [](const testing::TestParamInfo<ChangeCase>& tested) { return tested.param.name; });

// With no earlier frame there is nothing to compare, so the whole screen counts as changed.
TEST(ChangedRows, AreEveryRowForTheFirstFrame) {
  EXPECT_EQ(ChangedRows(std::nullopt, Before()), (Rows{0, kRows - 1}));
}

}  // namespace
}  // namespace pc
