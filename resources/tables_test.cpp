/*
 * Pins the lengths of the menu labels and the continue prompt, and the shape of the two colour
 * cycles. These tables are indexed from 1, so what slot 0 holds goes unchecked.
 */
#include "resources/tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint8_t kBrightBand[] = {4, 4,  12, 12, 12, 12, 12, 7, 7,
                                        7, 12, 12, 12, 12, 12, 4,  4};
constexpr std::size_t kBandLength = std::size(kBrightBand);

TEST(Tables, MenuLabelsAreSevenEntriesOf26Characters) {
  EXPECT_EQ(MenuLabels.size(), 1u + 7u);
  for (int selection = 1; selection <= 7; ++selection) {
    EXPECT_EQ(MenuLabels[selection].size(), 26u) << selection;
  }
}

// Each cycle: the bright band, then dark grey to one more than its text's length.
TEST(Tables, ColourCyclesAreTheBrightBandThenDarkGrey) {
  struct Cycle {
    const char* name;
    const std::uint8_t* first;  // entry 1
    std::size_t length;
    std::size_t expected_length;
  };
  // After the 17 band entries the menu cycle has 10 dark greys (27 in all) and the prompt cycle 15
  // (32 in all).
  const Cycle cycles[] = {
      {"menu", MenuColourCycle.data() + 1, MenuColourCycle.size() - 1, 27},
      {"prompt", PromptColourCycle.data() + 1, PromptColourCycle.size() - 1, 32},
  };
  for (const Cycle& cycle : cycles) {
    // A wrong length ends the test here, because the ranges below need at least 17 entries.
    ASSERT_EQ(cycle.length, cycle.expected_length) << cycle.name;
    EXPECT_TRUE(std::equal(kBrightBand, kBrightBand + kBandLength, cycle.first)) << cycle.name;
    EXPECT_TRUE(std::all_of(cycle.first + kBandLength, cycle.first + cycle.length,
                            [](std::uint8_t colour) { return colour == 8; }))
        << cycle.name;
  }
}

TEST(Tables, ContinuePromptIs31Characters) {
  EXPECT_EQ(ContinuePrompt, "<< Press Any Key to Continue >>");
  EXPECT_EQ(ContinuePrompt.size(), 31u);
}

}  // namespace
