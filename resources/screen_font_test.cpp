#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <vector>

#include "resources/font.h"

// Box-drawing and block glyphs must meet their neighbours: every line reaches
// the cell edge at the same dots as the line it continues in the next cell.
namespace {

enum Weight { kNone, kSingle, kDouble };

struct BoxGlyph {
  int code;
  Weight up, down, left, right;
};

const std::vector<BoxGlyph> kBoxGlyphs = {
    {0xB3, kSingle, kSingle, kNone, kNone},     {0xB4, kSingle, kSingle, kSingle, kNone},
    {0xB5, kSingle, kSingle, kDouble, kNone},   {0xB6, kDouble, kDouble, kSingle, kNone},
    {0xB7, kNone, kDouble, kSingle, kNone},     {0xB8, kNone, kSingle, kDouble, kNone},
    {0xB9, kDouble, kDouble, kDouble, kNone},   {0xBA, kDouble, kDouble, kNone, kNone},
    {0xBB, kNone, kDouble, kDouble, kNone},     {0xBC, kDouble, kNone, kDouble, kNone},
    {0xBD, kDouble, kNone, kSingle, kNone},     {0xBE, kSingle, kNone, kDouble, kNone},
    {0xBF, kNone, kSingle, kSingle, kNone},     {0xC0, kSingle, kNone, kNone, kSingle},
    {0xC1, kSingle, kNone, kSingle, kSingle},   {0xC2, kNone, kSingle, kSingle, kSingle},
    {0xC3, kSingle, kSingle, kNone, kSingle},   {0xC4, kNone, kNone, kSingle, kSingle},
    {0xC5, kSingle, kSingle, kSingle, kSingle}, {0xC6, kSingle, kSingle, kNone, kDouble},
    {0xC7, kDouble, kDouble, kNone, kSingle},   {0xC8, kDouble, kNone, kNone, kDouble},
    {0xC9, kNone, kDouble, kNone, kDouble},     {0xCA, kDouble, kNone, kDouble, kDouble},
    {0xCB, kNone, kDouble, kDouble, kDouble},   {0xCC, kDouble, kDouble, kNone, kDouble},
    {0xCD, kNone, kNone, kDouble, kDouble},     {0xCE, kDouble, kDouble, kDouble, kDouble},
    {0xCF, kSingle, kNone, kDouble, kDouble},   {0xD0, kDouble, kNone, kSingle, kSingle},
    {0xD1, kNone, kSingle, kDouble, kDouble},   {0xD2, kNone, kDouble, kSingle, kSingle},
    {0xD3, kDouble, kNone, kNone, kSingle},     {0xD4, kSingle, kNone, kNone, kDouble},
    {0xD5, kNone, kSingle, kNone, kDouble},     {0xD6, kNone, kDouble, kNone, kSingle},
    {0xD7, kDouble, kDouble, kSingle, kSingle}, {0xD8, kSingle, kSingle, kDouble, kDouble},
    {0xD9, kSingle, kNone, kSingle, kNone},     {0xDA, kNone, kSingle, kNone, kSingle},
};

std::uint8_t Row(int code, int row) {
  return ScreenFont[code * 16 + row];
}

// The rows lit in one column of a glyph, bit r for row r.
std::bitset<16> Column(int code, int column) {
  std::bitset<16> lit;
  for (int row = 0; row < 16; ++row) lit[row] = (Row(code, row) >> (7 - column)) & 1;
  return lit;
}

// Vertical lines cross the top and bottom edges at column 4 (single) or
// columns 3 and 5 (double); horizontal lines cross the side edges at row 7
// or rows 6 and 8.
std::uint8_t VerticalEdge(Weight weight) {
  return weight == kSingle ? 0x08 : weight == kDouble ? 0x14 : 0x00;
}

std::bitset<16> HorizontalEdge(Weight weight) {
  return weight == kSingle ? 0x0080 : weight == kDouble ? 0x0140 : 0x0000;
}

TEST(ScreenFontJoins, BoxLinesMeetTheCellEdgesWhereTheirNeighboursContinueThem) {
  for (const BoxGlyph& box : kBoxGlyphs) {
    SCOPED_TRACE(testing::Message() << std::hex << "glyph " << box.code);
    EXPECT_EQ(Row(box.code, 0), VerticalEdge(box.up));
    EXPECT_EQ(Row(box.code, 15), VerticalEdge(box.down));
    EXPECT_EQ(Column(box.code, 0), HorizontalEdge(box.left));
    EXPECT_EQ(Column(box.code, 7), HorizontalEdge(box.right));
  }
}

TEST(ScreenFontJoins, HalfBlocksFillExactlyTheirHalf) {
  struct Half {
    int code;
    std::uint8_t top, bottom;  // every row of the upper and of the lower half
  };
  const std::vector<Half> halves = {
      {0xDC, 0x00, 0xFF}, {0xDD, 0xF0, 0xF0}, {0xDE, 0x0F, 0x0F}, {0xDF, 0xFF, 0x00}};
  for (const Half& half : halves) {
    for (int row = 0; row < 16; ++row) {
      EXPECT_EQ(Row(half.code, row), row < 8 ? half.top : half.bottom)
          << std::hex << half.code << " row " << std::dec << row;
    }
  }
}

TEST(ScreenFontJoins, ShadesCoverAQuarterAHalfAndThreeQuartersOfTheCell) {
  const std::vector<std::pair<int, std::size_t>> shades = {{0xB0, 32}, {0xB1, 64}, {0xB2, 96}};
  for (const auto& [code, dots] : shades) {
    std::size_t lit = 0;
    for (int row = 0; row < 16; ++row) lit += std::bitset<8>(Row(code, row)).count();
    EXPECT_EQ(lit, dots) << std::hex << code;
  }
}

}  // namespace
