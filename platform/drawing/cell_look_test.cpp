/*
 * Checks cell decoding and blink tests on frames built in memory. WithCell writes a code and
 * attribute into a default frame, the test then sets the adapter or frame number, and the result
 * is compared with the expected look. The blink phase comes from the frame number alone, so the
 * tests choose a phase without waiting for a clock.
 */
#include "platform/drawing/cell_look.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/timing.h"

namespace drawing {
namespace {

// The first frame number of the off phase: one less is still on, and twice as much is on again.
constexpr std::uint64_t kOffPhase = pc::timing::kFramesPerBlinkPhase;

// The text holds two bytes a cell, code then attribute, row by row: column 79 of row 24 is at (24
// * 80 + 79) * 2 = 3998.
pc::Frame WithCell(int column, int row, std::uint8_t code, std::uint8_t attribute) {
  pc::Frame frame;
  const auto at = static_cast<std::size_t>(row * pc::kColumns + column) * 2;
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
  // 0x1E is foreground 14 on background 1. 0xCE has bit 7 set, so its background is 4 rather than
  // 12, and in the off phase the foreground becomes 4 as well.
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
    pc::Frame frame = WithCell(79, 24, c.code, c.attribute);
    frame.number = c.frame;
    EXPECT_EQ(LookOfCell(frame, 79, 24), c.look) << c.what;
  }
}

// What an MDA monitor shows of each attribute, in its three shades.
TEST(LookOfCell, OnAnMdaIsBlackGreenOrBrightGreen) {
  struct Case {
    const char* what;
    std::uint8_t attribute;
    std::uint8_t foreground, background;
  };
  // The low three foreground bits decide what is black, so 0x78 is reversed just as 0x70 is, and
  // 0x18 shows nothing.
  const std::vector<Case> cases = {
      {"normal", 0x07, 2, 0},
      {"bright", 0x0F, 10, 0},
      {"any colour is green", 0x04, 2, 0},
      {"any bright colour is bright green", 0x0C, 10, 0},
      {"the background of a green cell is black", 0x1E, 10, 0},
      {"black on black shows nothing", 0x00, 0, 0},
      {"dark grey is not a shade it has", 0x08, 0, 0},
      {"dark grey on blue shows nothing either", 0x18, 0, 0},
      {"reverse video", 0x70, 0, 2},
      {"reverse with intensity", 0x78, 0, 2},
      {"blinking reverse, on phase", 0xF0, 0, 2},
  };
  for (const Case& c : cases) {
    pc::Frame frame = WithCell(0, 0, 'A', c.attribute);
    frame.adapter = pc::Adapter::Mda;
    const CellLook look = LookOfCell(frame, 0, 0);
    EXPECT_EQ(look.foreground, c.foreground) << c.what;
    EXPECT_EQ(look.background, c.background) << c.what;
  }
  // The off phase is applied after the MDA shades, so the foreground takes the shade's black
  // background.
  pc::Frame off = WithCell(0, 0, 'A', 0x87);
  off.adapter = pc::Adapter::Mda;
  off.number = kOffPhase;
  EXPECT_EQ(LookOfCell(off, 0, 0).foreground, 0) << "a blinking cell's off phase";
}

TEST(LookOfCell, TellsWhereSomethingBlinks) {
  const pc::Frame steady = WithCell(3, 7, 'A', 0x7F);
  EXPECT_FALSE(AnyCellBlinks(steady));
  // Bit 7 alone counts, even under a blank.
  const pc::Frame blinking = WithCell(3, 7, ' ', 0x80);
  EXPECT_TRUE(AnyCellBlinks(blinking));
  EXPECT_TRUE(RowBlinks(blinking, 7));
  EXPECT_FALSE(RowBlinks(blinking, 6));
  EXPECT_FALSE(RowBlinks(blinking, 8));
}

TEST(CursorLit, OnlyAVisibleCursorInTheOnPhase) {
  pc::Frame frame;
  EXPECT_TRUE(CursorLit(frame));
  frame.number = kOffPhase;
  EXPECT_FALSE(CursorLit(frame));
  frame.number = 0;
  frame.cursorVisible = false;
  EXPECT_FALSE(CursorLit(frame));
}

}  // namespace
}  // namespace drawing
