/*
 * Reads palette entries back from the three colour planes and compares them with fixed values, so
 * both the colours and the plane layout are checked.
 */
#include "resources/palette.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
  int n, red, green, blue;
};

Entry EntryOf(int n) {
  // Entry 41 sits at indexes 41, 297 and 553, giving 21, 40, 63.
  return {n, ScreenPalette[n], ScreenPalette[256 + n], ScreenPalette[512 + n]};
}

TEST(ScreenPalette, HoldsTheEgaColoursAndTheGroupsThreeOwnShades) {
  const Entry expected[] = {
      {0, 0, 0, 0},     {1, 0, 0, 42},    {2, 0, 42, 42},   {3, 0, 42, 42},   {4, 42, 0, 0},
      {5, 42, 0, 42},   {7, 42, 42, 42},  {8, 0, 0, 21},    {16, 0, 21, 0},   {20, 42, 21, 0},
      {32, 21, 0, 0},   {39, 63, 42, 42}, {40, 21, 30, 21}, {41, 21, 40, 63}, {42, 21, 42, 21},
      {56, 21, 21, 21}, {57, 21, 21, 63}, {60, 63, 21, 21}, {62, 63, 63, 21}, {63, 63, 63, 63},
  };
  for (const Entry& entry : expected) {
    const Entry actual = EntryOf(entry.n);
    EXPECT_EQ(actual.red, entry.red) << entry.n;
    EXPECT_EQ(actual.green, entry.green) << entry.n;
    EXPECT_EQ(actual.blue, entry.blue) << entry.n;
  }
}

TEST(ScreenPalette, IsBlackFromEntry64On) {
  for (int n = 64; n < 256; ++n) {
    const Entry entry = EntryOf(n);
    // None of the three values can be negative, so a zero sum means each is zero.
    EXPECT_EQ(entry.red + entry.green + entry.blue, 0) << n;
  }
}

}  // namespace
