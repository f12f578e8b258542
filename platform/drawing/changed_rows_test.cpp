/*
 * Checks which rows are reported when one frame follows another. Each case applies its change to a
 * fresh copy of the same base frame, and the result is compared with the run of rows expected, or
 * with none.
 */
#include "platform/drawing/changed_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/timing.h"

namespace drawing {
namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct ChangeCase {
  std::string name;
  std::function<void(pc::Frame&)> change;
  std::optional<Rows> expected;
};

// A frame whose cursor stands on row 2, in the blink phase's on half.
pc::Frame Before() {
  pc::Frame frame;
  frame.cursorRow = 2;
  return frame;
}

class ChangedRowsTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRowsTest, AreTheRowsWhosePictureDiffers) {
  pc::Frame next = Before();
  GetParam().change(next);
  EXPECT_EQ(ChangedRows(Before(), next), GetParam().expected);
}

// The base frame is number 0, so this number is the nearest one that flips the phase.
const std::uint64_t kNextBlinkPhase = pc::timing::kFramesPerBlinkPhase;

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedRowsTest,
    testing::Values(
        ChangeCase{"Nothing", [](pc::Frame&) {}, std::nullopt},
        ChangeCase{"ACharacter", [](pc::Frame& f) { f.text[(7 * pc::kColumns + 3) * 2] = 'x'; },
                   Rows{7, 7}},
        ChangeCase{"AttributesOfTwoRows",
                   [](pc::Frame& f) {
                     // The run spans both rows, so rows 5 to 19 are in it though nothing in them
                     // changed.
                     f.text[(4 * pc::kColumns) * 2 + 1] = 0x1F;
                     // Column 79 shows that the comparison reaches the last cell of a row.
                     f.text[(20 * pc::kColumns + 79) * 2 + 1] = 0x1F;
                   },
                   Rows{4, 20}},
        ChangeCase{"TheCursorMoved", [](pc::Frame& f) { f.cursorRow = 9; }, Rows{2, 9}},
        ChangeCase{"TheCursorHidden", [](pc::Frame& f) { f.cursorVisible = false; }, Rows{2, 2}},
        ChangeCase{"TheCursorShape", [](pc::Frame& f) { f.cursorStart = 0; }, Rows{2, 2}},
        ChangeCase{"TheBlinkPhaseWithABlinkingCell",
                   [](pc::Frame& f) {
                     // Row 2 is in the run because the cursor was there before, and row 11 for its
                     // new, blinking attribute.
                     f.number = kNextBlinkPhase;
                     f.cursorVisible = false;
                     f.text[(11 * pc::kColumns) * 2 + 1] = 0x87;
                   },
                   Rows{2, 11}},
        ChangeCase{"TheBlinkPhaseBlinksTheCursor", [](pc::Frame& f) { f.number = kNextBlinkPhase; },
                   Rows{2, 2}},
        ChangeCase{"AFrameInTheSameBlinkPhase",
                   [](pc::Frame& f) {
                     // The number differs but the phase does not, so the cursor's row 2 stays out
                     // and row 11 counts for its attribute byte alone.
                     f.number = kNextBlinkPhase - 1;
                     f.text[(11 * pc::kColumns) * 2 + 1] = 0x87;
                   },
                   Rows{11, 11}},
        ChangeCase{"ADacEntry", [](pc::Frame& f) { f.dac[7].g = 1; }, Rows{0, pc::kRows - 1}},
        ChangeCase{"TheFont", [](pc::Frame& f) { f.font[100] = 0xFF; }, Rows{0, pc::kRows - 1}},
        ChangeCase{"TheAdapter", [](pc::Frame& f) { f.adapter = pc::Adapter::Cga; },
                   Rows{0, pc::kRows - 1}}),
    [](const testing::TestParamInfo<ChangeCase>& tested) { return tested.param.name; });

TEST(ChangedRows, AreEveryRowForTheFirstFrame) {
  // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(ChangedRows(std::nullopt, Before()), (Rows{0, pc::kRows - 1}));
}

}  // namespace
}  // namespace drawing
