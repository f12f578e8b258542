/*
 * Checks how a cell's two bytes and the frame number become a look, which rows count as blinking,
 * and when the cursor is lit. Each test starts from a default frame and changes just what it is
 * about.
 */
#include "platform/pc/cell_look.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/timing.h"

namespace pc {
namespace {

// Frames 0 to kOffPhase - 1 are lit, the next kOffPhase are dark, and 2 * kOffPhase is lit again;
// the cases below probe both edges.
constexpr std::uint64_t kOffPhase = timing::kFramesPerBlinkPhase;

Frame WithCell(int column, int row, std::uint8_t code, std::uint8_t attribute) {
  Frame frame;
  const auto at = static_cast<std::size_t>(row * kColumns + column) * 2;
  frame.text[at] = code;
  frame.text[at + 1] = attribute;
  return frame;
}

TEST(LookOfCell, DecodesTheAttributeInTheFramesBlinkPhase) {
  struct Case {
    const char* what;
    std::uint8_t code, attribute;
    std::uint64_t frame;
    CellLook look;
  };
  const std::vector<Case> cases = {
      {"plain", 'A', 0x1E, 0, {'A', 14, 1, false, false}},
      {"plain, off phase", 'A', 0x1E, kOffPhase, {'A', 14, 1, false, false}},
      {"blinking, on phase", 'A', 0xCE, kOffPhase - 1, {'A', 14, 4, true, false}},
      {"blinking, off phase", 'A', 0xCE, kOffPhase, {'A', 4, 4, true, false}},
      {"blinking, on again", 'A', 0xCE, 2 * kOffPhase, {'A', 14, 4, true, false}},
      {"first line graphic", 0xC0, 0x07, 0, {0xC0, 7, 0, false, true}},
      {"last line graphic", 0xDF, 0x07, 0, {0xDF, 7, 0, false, true}},
      {"before them", 0xBF, 0x07, 0, {0xBF, 7, 0, false, false}},
      {"after them", 0xE0, 0x07, 0, {0xE0, 7, 0, false, false}},
  };
  for (const Case& c : cases) {
    // Swapping row and column, or a wrong stride, would miss this cell, which a cell at 0, 0 could
    // not show.
    Frame frame = WithCell(79, 24, c.code, c.attribute);
    frame.number = c.frame;
    EXPECT_EQ(LookOfCell(frame, 79, 24), c.look) << c.what;
  }
}

TEST(LookOfCell, TellsWhereSomethingBlinks) {
  // 0x7F sets every attribute bit except the blink bit.
  const Frame steady = WithCell(3, 7, 'A', 0x7F);
  EXPECT_FALSE(AnyCellBlinks(steady));
  // A blank cell counts too, since the attribute alone decides.
  const Frame blinking = WithCell(3, 7, ' ', 0x80);
  EXPECT_TRUE(AnyCellBlinks(blinking));
  EXPECT_TRUE(RowBlinks(blinking, 7));
  EXPECT_FALSE(RowBlinks(blinking, 6));
  EXPECT_FALSE(RowBlinks(blinking, 8));
}

TEST(CursorLit, OnlyAVisibleCursorInTheOnPhase) {
  Frame frame;
  EXPECT_TRUE(CursorLit(frame));
  frame.number = kOffPhase;
  EXPECT_FALSE(CursorLit(frame));
  frame.number = 0;
  frame.cursorVisible = false;
  EXPECT_FALSE(CursorLit(frame));
}

}  // namespace
}  // namespace pc
