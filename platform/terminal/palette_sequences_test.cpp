/*
 * Checks byte for byte what PaletteGiveBack returns for a table of found colours and dialects.
 * Found builds the input and Entries the expected sequences from one shared colour formula, so the
 * two must change together. The reset sequences are spelled out in the table itself.
 */
#include "platform/terminal/palette_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

struct GiveBackCase {
  const char* name;
  FoundColours found;
  PaletteDialect dialect;
  std::string bytes;
};

FoundColours Found(std::vector<int> entries, bool background) {
  FoundColours found;
  for (const int index : entries) {
    // Red tells the entries apart, so a swapped index shows up: entry 3 gets 0x33, and entry 15
    // gets 255, the most a byte holds.
    const auto value = static_cast<std::uint8_t>(index * 17);
    found.palette[static_cast<std::size_t>(index)] = pc::Rgb{value, 0x12, 0xab};
  }
  if (background) found.background = pc::Rgb{0x20, 0x22, 0x28};
  return found;
}

std::string Entries(std::vector<int> entries) {
  std::string bytes;
  for (const int index : entries) {
    // The longest entry, such as index 15 with red ff, takes 20 characters and the terminating
    // null.
    char entry[40];
    std::snprintf(entry, sizeof entry, "\x1b]4;%d;rgb:%02x/12/ab\a", index, index * 17);
    bytes += entry;
  }
  return bytes;
}

std::vector<int> All() {
  std::vector<int> all;
  for (int index = 0; index < 16; ++index) all.push_back(index);
  return all;
}

const std::vector<GiveBackCase> kCases = {
    {"EverythingAnswered", Found(All(), true), PaletteDialect::Xterm,
     Entries(All()) + "\x1b]11;rgb:20/22/28\a"},
    {"NothingAnswered", Found({}, false), PaletteDialect::Xterm, "\x1b]104\a\x1b]111\a"},
    {"SomeEntriesUnanswered", Found({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, true),
     PaletteDialect::Xterm,
     Entries({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) +
         "\x1b]104;3;15\a\x1b]11;rgb:20/22/28\a"},
    {"TheBackgroundUnanswered", Found(All(), false), PaletteDialect::Xterm,
     Entries(All()) + "\x1b]111\a"},
    {"OnlyTheBackgroundAnswered", Found({}, true), PaletteDialect::Xterm,
     "\x1b]104\a\x1b]11;rgb:20/22/28\a"},
    // The console is never asked: its own reset is all there is.
    {"LinuxConsole", Found({}, false), PaletteDialect::LinuxConsole, "\x1b]R"},
};

class PaletteGiveBack : public testing::TestWithParam<GiveBackCase> {};

TEST_P(PaletteGiveBack, SetsBackWhatWasFoundAndResetsOnlyWhatGotNoAnswer) {
  const GiveBackCase& c = GetParam();
  // Qualified, because the plain name would find the fixture class here instead of the function.
  EXPECT_EQ(terminal::PaletteGiveBack(c.dialect, c.found), c.bytes);
}

// GoogleTest needs these names unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Answers, PaletteGiveBack, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace terminal
