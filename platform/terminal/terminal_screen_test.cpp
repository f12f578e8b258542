#include "platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"

namespace terminal {
namespace {

class RenderFrameTest : public testing::Test {
 protected:
  // A frame as mode 3 leaves it, with one cell set.
  pc::Frame FrameWith(int column, int row, std::uint8_t code, std::uint8_t attribute) {
    pc::Frame frame = pc::Machine().Snapshot();
    const auto i = static_cast<std::size_t>(2 * (row * pc::kColumns + column));
    frame.text[i] = code;
    frame.text[i + 1] = attribute;
    return frame;
  }
  static const TerminalCell& CellAt(const TerminalScreen& screen, int column, int row) {
    return screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
  }
};

TEST_F(RenderFrameTest, ShowsEachCellThroughTheAdaptersColours) {
  const TerminalScreen screen = RenderFrame(FrameWith(3, 4, 'K', 0x1E), ColourMode::TrueColour);
  EXPECT_EQ(CellAt(screen, 3, 4), (TerminalCell{'K', 0xFFFF55, 0x0000AA}));
  // The rest is mode 3's blank: no glyph, a black background.
  EXPECT_EQ(CellAt(screen, 0, 0), (TerminalCell{0x20, kAnyColour, 0x000000}));
}

struct MonochromeCase {
  std::uint8_t attribute;
  TerminalCell cell;  // foreground 1: bold; background 1: reverse video
};

// Without colour a cell is as a monochrome monitor shows it: lit text on
// the dark, bold where bright, and a lit background as reverse video; what
// cannot be seen is a blank.
TEST_F(RenderFrameTest, MonochromeShowsIntensityAndReverseVideoOnly) {
  const MonochromeCase cases[] = {
      {0x07, {'M', 0, 0}},            // light grey on black
      {0x08, {'M', 0, 0}},            // dark grey is still lit
      {0x04, {'M', 0, 0}},            // so is red
      {0x0F, {'M', 1, 0}},            // white: bold
      {0x0C, {'M', 1, 0}},            // light red: bold
      {0x70, {'M', 0, 1}},            // black on light grey: reverse video
      {0x1F, {'M', 1, 0}},            // white on blue: bright on the darker
      {0x7F, {'M', 1, 0}},            // white on grey: still the brighter
      {0x78, {0x20, kAnyColour, 1}},  // dark grey on grey: as lit, lost in it
      {0x00, {0x20, kAnyColour, 0}},  // black on black
      {0x77, {0x20, kAnyColour, 1}},  // grey on grey
  };
  for (const MonochromeCase& c : cases) {
    EXPECT_EQ(CellAt(RenderFrame(FrameWith(2, 2, 'M', c.attribute), ColourMode::Monochrome), 2, 2),
              c.cell)
        << std::hex << int{c.attribute};
  }
  // A fade dims everything down to nothing.
  pc::Frame faded = FrameWith(2, 2, 'M', 0x0F);
  for (pc::DacEntry& entry : faded.dac) entry = {};
  EXPECT_EQ(CellAt(RenderFrame(faded, ColourMode::Monochrome), 2, 2),
            (TerminalCell{0x20, kAnyColour, 0}));
}

TEST_F(RenderFrameTest, FollowsTheDac) {
  pc::Frame frame = FrameWith(0, 0, 'K', 0x06);
  frame.dac[0x14] = {63, 0, 63};  // colour 6 is DAC entry 14h in mode 3
  EXPECT_EQ(CellAt(RenderFrame(frame, ColourMode::TrueColour), 0, 0).foreground, 0xFF00FFu);
}

TEST_F(RenderFrameTest, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  pc::Frame frame = FrameWith(5, 5, 'B', 0x9F);
  frame.number = 0;
  EXPECT_EQ(CellAt(RenderFrame(frame, ColourMode::TrueColour), 5, 5),
            (TerminalCell{'B', 0xFFFFFF, 0x0000AA}));
  frame.number = pc::timing::kFramesPerBlinkPhase;
  EXPECT_EQ(CellAt(RenderFrame(frame, ColourMode::TrueColour), 5, 5),
            (TerminalCell{0x20, kAnyColour, 0x0000AA}));
}

TEST_F(RenderFrameTest, GlyphsThatCannotBeSeenAreBlanks) {
  for (const std::uint8_t code : {0x00, 0x20, 0xFF}) {
    EXPECT_EQ(CellAt(RenderFrame(FrameWith(1, 1, code, 0x4F), ColourMode::TrueColour), 1, 1),
              (TerminalCell{0x20, kAnyColour, 0xAA0000}))
        << int{code};
  }
  // A glyph in its own background colour.
  EXPECT_EQ(CellAt(RenderFrame(FrameWith(1, 1, 0xDB, 0x44), ColourMode::TrueColour), 1, 1),
            (TerminalCell{0x20, kAnyColour, 0xAA0000}));
}

TEST_F(RenderFrameTest, SixteenColoursGoBlackWhenTheDacFades) {
  pc::Frame frame = FrameWith(2, 2, 'F', 0x1F);
  EXPECT_EQ(CellAt(RenderFrame(frame, ColourMode::Colours16), 2, 2), (TerminalCell{'F', 15, 4}));
  frame.dac = {};
  EXPECT_EQ(CellAt(RenderFrame(frame, ColourMode::Colours16), 2, 2),
            (TerminalCell{0x20, kAnyColour, 0}));
}

// A terminal of 16 colours shows an MDA's screen as one of 24-bit colour
// does: the same cells seen, in the colours nearest its shades.
TEST_F(RenderFrameTest, AnMdaShowsTheSameInEveryColourMode) {
  pc::Frame frame = FrameWith(0, 0, 'A', 0x00);
  frame.adapter = pc::Adapter::Mda;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto i = static_cast<std::size_t>(2 * attribute);
    frame.text[i] = 'A';
    frame.text[i + 1] = static_cast<std::uint8_t>(attribute);
  }
  const TerminalScreen full = RenderFrame(frame, ColourMode::TrueColour);
  const TerminalScreen sixteen = RenderFrame(frame, ColourMode::Colours16);
  // 24-bit green and bright green, and the ANSI colours for them.
  const auto ansiOf = [](std::uint32_t rgb) -> std::uint32_t {
    return rgb == 0x00AA00 ? 2 : rgb == 0x55FF55 ? 10 : rgb == 0 ? 0 : 99;
  };
  for (int attribute = 0; attribute < 256; ++attribute) {
    const TerminalCell& a = full.cells[static_cast<std::size_t>(attribute)];
    const TerminalCell& b = sixteen.cells[static_cast<std::size_t>(attribute)];
    EXPECT_EQ(a.code, b.code) << "attribute " << attribute;
    EXPECT_EQ(ansiOf(a.background), b.background) << "attribute " << attribute;
    if (a.code == 'A') {
      EXPECT_EQ(ansiOf(a.foreground), b.foreground) << "attribute " << attribute;
    }
  }
  // Dark grey on black, as the form's labels are, is not seen at all.
  EXPECT_EQ(sixteen.cells[0x08].code, 0x20);
  EXPECT_EQ(full.cells[0x08].code, 0x20);
}

TEST_F(RenderFrameTest, CarriesTheCursor) {
  pc::Frame frame = FrameWith(0, 0, ' ', 0x07);
  frame.cursorColumn = 12;
  frame.cursorRow = 7;
  frame.cursorVisible = true;
  TerminalScreen screen = RenderFrame(frame, ColourMode::Colours16);
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorColumn, 12);
  EXPECT_EQ(screen.cursorRow, 7);
  frame.cursorVisible = false;
  EXPECT_FALSE(RenderFrame(frame, ColourMode::Colours16).cursorVisible);
}

}  // namespace
}  // namespace terminal
