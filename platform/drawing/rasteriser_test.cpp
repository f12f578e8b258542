/*
 * Draws small test frames and checks single pixels against colours looked up through the same
 * frame. TestFrame gives a blank screen with distinct colours, PutCell places the cells under
 * test, and PixelAt reads the result. The cases cover both cell widths, the colour path, the 9th
 * dot, blinking, the cursor and the redrawing of some rows.
 */
#include "platform/drawing/rasteriser.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace drawing {
namespace {

constexpr std::array<std::uint8_t, 16> kGlyphA = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                                  0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
// This code lies in C0h-DFh, so with all its dots set the 9th is lit too.
constexpr std::uint8_t kFullBlock = 0xDB;

// A frame whose sixteen colours are all different and whose attribute
// controller does not map colours to equal DAC entries, so a pixel shows
// which register and entry it came through.
pc::Frame TestFrame() {
  pc::Frame frame;
  // The cursor is hidden so that it cannot cover a glyph in tests that are not about it.
  frame.cursorVisible = false;
  for (std::uint8_t i = 0; i < 16; ++i) {
    frame.attributePalette[i] = static_cast<std::uint8_t>(0x20 + i);
    // Red alone tells the colours apart, going up by 4 from 0 to 60; all three parts stay within
    // the DAC's 0-63.
    frame.dac[0x20 + i] =
        pc::DacEntry{static_cast<std::uint8_t>(4 * i), static_cast<std::uint8_t>(63 - i),
                     static_cast<std::uint8_t>(i % 3 * 21)};
  }
  // Light grey blanks on black, so a cell no test has touched shows colour 0.
  for (std::size_t i = 0; i < frame.text.size(); i += 2) {
    frame.text[i] = ' ';
    frame.text[i + 1] = 0x07;
  }
  for (std::size_t line = 0; line < 16; ++line) {
    frame.font['A' * 16 + line] = kGlyphA[line];
    frame.font[kFullBlock * 16 + line] = 0xFF;
  }
  return frame;
}

void PutCell(pc::Frame& frame, int column, int row, std::uint8_t code, std::uint8_t attribute) {
  const std::size_t at = static_cast<std::size_t>(row * pc::kColumns + column) * 2;
  frame.text[at] = code;
  frame.text[at + 1] = attribute;
}

pc::Rgb PixelAt(const Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

// The colour of attribute colour `index` as the adapter shows it.
pc::Rgb Colour(const pc::Frame& frame, int index) {
  return pc::TextColours(frame)[static_cast<std::size_t>(index)];
}

// 80 columns of 9 or 8 dots make 720 or 640, and 25 rows of 16 scan lines make 400.
TEST(RasteriserTest, PictureSizeFollowsCellWidth) {
  const pc::Frame frame = TestFrame();
  const Picture nine = Rasterise(frame, CellWidth::Nine);
  EXPECT_EQ(nine.width, 720);
  EXPECT_EQ(nine.height, 400);
  EXPECT_EQ(nine.pixels.size(), 720u * 400u);
  const Picture eight = Rasterise(frame, CellWidth::Eight);
  EXPECT_EQ(eight.width, 640);
  EXPECT_EQ(eight.height, 400);
  EXPECT_EQ(eight.pixels.size(), 640u * 400u);
}

class GlyphTest : public testing::TestWithParam<CellWidth> {};

TEST_P(GlyphTest, GlyphDotsAreForegroundAndTheRestBackground) {
  const CellWidth width = GetParam();
  const int dotsPerCell = static_cast<int>(width);
  constexpr int kColumn = 5, kRow = 3;
  pc::Frame frame = TestFrame();
  PutCell(frame, kColumn, kRow, 'A', 0x1E);
  const Picture picture = Rasterise(frame, width);

  const pc::Rgb yellow = Colour(frame, 14), blue = Colour(frame, 1);
  // Were the two colours equal, the checks below would pass whatever was drawn.
  ASSERT_NE(yellow, blue);
  for (int line = 0; line < 16; ++line) {
    for (int dot = 0; dot < dotsPerCell; ++dot) {
      // The expected dots come from the glyph's own bytes. The 9th is background, as 'A' is no
      // line graphic.
      const bool set = dot < 8 && ((kGlyphA[static_cast<std::size_t>(line)] << dot) & 0x80) != 0;
      EXPECT_EQ(PixelAt(picture, kColumn * dotsPerCell + dot, kRow * 16 + line),
                set ? yellow : blue)
          << "line " << line << " dot " << dot;
    }
  }
  // The cells around keep their own (light grey on black) look: a blank.
  EXPECT_EQ(PixelAt(picture, kColumn * dotsPerCell - 1, kRow * 16 + 7), Colour(frame, 0));
  // The first dot of the next cell and, below, the last scan line of the row above show that
  // nothing spills over.
  EXPECT_EQ(PixelAt(picture, (kColumn + 1) * dotsPerCell, kRow * 16 + 7), Colour(frame, 0));
  EXPECT_EQ(PixelAt(picture, kColumn * dotsPerCell + 2, kRow * 16 - 1), Colour(frame, 0));
}

INSTANTIATE_TEST_SUITE_P(BothCellWidths, GlyphTest,
                         testing::Values(CellWidth::Nine, CellWidth::Eight));

TEST(RasteriserTest, ColourGoesThroughAttributeControllerAndDac) {
  pc::Frame frame = TestFrame();
  // Attribute 0x46 is foreground 6 on background 4. Colour 6 goes to DAC entry 0x14, whose 42, 21,
  // 0 scales from 63 to 255 as 170, 85, 0.
  frame.attributePalette[6] = 0x14;
  frame.dac[0x14] = pc::DacEntry{42, 21, 0};
  // A decoy: blue would appear if colour 6 went straight to the DAC without the attribute
  // controller.
  frame.dac[6] = pc::DacEntry{0, 0, 63};
  frame.attributePalette[4] = 0x3C;
  frame.dac[0x3C] = pc::DacEntry{63, 0, 21};
  PutCell(frame, 0, 0, kFullBlock, 0x46);
  PutCell(frame, 1, 0, ' ', 0x46);
  const Picture picture = Rasterise(frame);
  // The full block shows the foreground, and the blank beside it, one 9-dot cell further on, shows
  // the background.
  EXPECT_EQ(PixelAt(picture, 3, 5), (pc::Rgb{170, 85, 0}));
  EXPECT_EQ(PixelAt(picture, 9 + 3, 5), (pc::Rgb{255, 0, 85}));
}

struct NinthDotCase {
  std::uint8_t code;
  std::uint8_t glyphRow;
  bool lit;
};

class NinthDotTest : public testing::TestWithParam<NinthDotCase> {};

TEST_P(NinthDotTest, NinthDotRepeatsTheEighthOnlyForLineGraphicsCodes) {
  const NinthDotCase& c = GetParam();
  constexpr int kColumn = 40, kRow = 12, kLine = 7;
  pc::Frame frame = TestFrame();
  // Just this one scan line is set, so that the line below it can serve as the clear case; for 'A'
  // that line is 0xC6, whose last bit is clear.
  frame.font[static_cast<std::size_t>(c.code * 16 + kLine)] = c.glyphRow;
  PutCell(frame, kColumn, kRow, c.code, 0x4F);
  const Picture picture = Rasterise(frame);
  // The 9th dot is at offset 8 in the cell, here x = 40 * 9 + 8 = 368.
  EXPECT_EQ(PixelAt(picture, kColumn * 9 + 8, kRow * 16 + kLine),
            c.lit ? Colour(frame, 15) : Colour(frame, 4));
  // The 9th dot of a line whose 8th dot is clear is background in every case.
  EXPECT_EQ(PixelAt(picture, kColumn * 9 + 8, kRow * 16 + kLine + 1), Colour(frame, 4));
}

// 0xBF and 0xE0 lie just outside the range and stay dark with all eight dots lit; 0xC4 with 0xFE
// is inside it, but its 8th dot is clear.
INSTANTIATE_TEST_SUITE_P(
    Codes, NinthDotTest,
    testing::Values(NinthDotCase{0xC0, 0x01, true}, NinthDotCase{0xC4, 0xFF, true},
                    NinthDotCase{0xDF, 0x01, true}, NinthDotCase{0xC4, 0xFE, false},
                    NinthDotCase{0xBF, 0xFF, false}, NinthDotCase{0xE0, 0xFF, false},
                    NinthDotCase{'A', 0xFF, false}));

struct BlinkCase {
  std::uint64_t frameNumber;
  bool glyphShown;
};

class BlinkTest : public testing::TestWithParam<BlinkCase> {};

TEST_P(BlinkTest, BlinkingCellShowsItsGlyphOnlyInTheOnPhase) {
  const BlinkCase& c = GetParam();
  pc::Frame frame = TestFrame();
  frame.number = c.frameNumber;
  // 0x9E is 0x1E with bit 7 set, so the two cells differ in blinking alone.
  PutCell(frame, 0, 0, 'A', 0x9E);
  PutCell(frame, 1, 0, 'A', 0x1E);
  const Picture picture = Rasterise(frame);
  constexpr int kBarLine = 7;  // line 7 of the A is its bar, lit from dot 0
  // Bit 7 blinks rather than brightening the background: blue, not light blue.
  const pc::Rgb background = Colour(frame, 1);
  EXPECT_EQ(PixelAt(picture, 0, kBarLine), c.glyphShown ? Colour(frame, 14) : background);
  EXPECT_EQ(PixelAt(picture, 0, 0), background);
  EXPECT_EQ(PixelAt(picture, 9, kBarLine), Colour(frame, 14))
      << "a cell without bit 7 never blinks";
}

// The numbers stand on both sides of each change: 15 is the last frame on, 16 the first off, 31
// the last off and 32 the first on again.
INSTANTIATE_TEST_SUITE_P(Phases, BlinkTest,
                         testing::Values(BlinkCase{0, true}, BlinkCase{15, true},
                                         BlinkCase{16, false}, BlinkCase{31, false},
                                         BlinkCase{32, true}));

// `start` and `end` are scan lines within the cell, both included.
struct CursorCase {
  const char* name;
  bool visible;
  std::uint64_t frameNumber;
  int start, end;
  bool drawn;
};

class CursorTest : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorTest, CursorCoversItsScanLinesInTheForegroundColour) {
  const CursorCase& c = GetParam();
  constexpr int kColumn = 10, kRow = 4;
  pc::Frame frame = TestFrame();
  frame.cursorVisible = c.visible;
  frame.number = c.frameNumber;
  frame.cursorColumn = kColumn;
  frame.cursorRow = kRow;
  frame.cursorStart = c.start;
  frame.cursorEnd = c.end;
  // A blank cell has no dots of its own, so any yellow in it comes from the cursor.
  PutCell(frame, kColumn, kRow, ' ', 0x1E);
  const Picture picture = Rasterise(frame);
  const pc::Rgb yellow = Colour(frame, 14), blue = Colour(frame, 1);
  for (int line = 0; line < 16; ++line) {
    const bool covered = c.drawn && line >= c.start && line <= c.end;
    for (int dot = 0; dot < 8; ++dot) {
      EXPECT_EQ(PixelAt(picture, kColumn * 9 + dot, kRow * 16 + line), covered ? yellow : blue)
          << c.name << " line " << line << " dot " << dot;
    }
    // The cursor is eight dots wide: the 9th follows the glyph, and a blank leaves it background.
    EXPECT_EQ(PixelAt(picture, kColumn * 9 + 8, kRow * 16 + line), blue) << c.name;
  }
  // The cell to the right, on the cursor's first line, must stay black.
  EXPECT_EQ(PixelAt(picture, (kColumn + 1) * 9 + 2, kRow * 16 + c.start), Colour(frame, 0));
}

// Frame 40 falls in the second on phase, 32 to 47, so the cursor is seen to come back.
INSTANTIATE_TEST_SUITE_P(States, CursorTest,
                         testing::Values(CursorCase{"visible, on phase", true, 0, 13, 14, true},
                                         CursorCase{"block", true, 40, 0, 15, true},
                                         CursorCase{"off phase", true, 16, 13, 14, false},
                                         CursorCase{"hidden", false, 0, 13, 14, false},
                                         CursorCase{"start below end", true, 0, 14, 13, false}));

class RowsTest : public testing::TestWithParam<CellWidth> {};

TEST_P(RowsTest, RedrawnRowsMatchTheWholePictureAndTheOthersStay) {
  pc::Frame before = TestFrame();
  PutCell(before, 5, 2, 'A', 0x1E);
  pc::Frame after = before;
  PutCell(after, 10, 3, 'A', 0x4F);
  // A full block in the last column of the last redrawn row shows that drawing goes on to the end
  // of the range.
  PutCell(after, 79, 4, kFullBlock, 0x02);
  PutCell(after, 0, 6, 'A', 0x07);  // outside the rows redrawn
  Picture picture = Rasterise(before, GetParam());
  RasteriseRows(after, 3, 4, picture, GetParam());

  // Row 6 was not redrawn, so the expected picture has its cell put back to the blank it was
  // before.
  pc::Frame expected = after;
  PutCell(expected, 0, 6, ' ', 0x07);
  EXPECT_EQ(picture.pixels, Rasterise(expected, GetParam()).pixels);
}

INSTANTIATE_TEST_SUITE_P(BothCellWidths, RowsTest,
                         testing::Values(CellWidth::Nine, CellWidth::Eight));

}  // namespace
}  // namespace drawing
