/*
 * Checks the ANSi writer by reading its output back with a small parser. ReadAnsiFile walks the
 * bytes once, carrying colour state from cell to cell, and returns nothing if the data strays from
 * the form it knows. The tests compare the cells and the trailing record with what went in. Two of
 * them read files from the shared export; the others call AnsiFile on made-up screens, to reach
 * chosen attributes, codes and refusals.
 */
#include "tools/kestrion_art/ansi_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/kestrion_art/built_in_screens.h"
#include "tools/kestrion_art/sauce.h"
#include "tools/kestrion_art/testing/exported_art.h"

namespace {

// What an ANSi viewer makes of the file: the cells the data draws on an
// 80-column screen, and the SAUCE record after the 1Ah.
struct ReadAnsi {
  ScreenImage cells{};
  std::size_t dataBytes = 0;
  std::array<std::uint8_t, kSauceBytes> sauce{};
};

// ANSI counts red as bit 0 and blue as bit 2, the PC the other way round: 31 (red) becomes 4 and
// 34 (blue) becomes 1.
constexpr std::array<int, 8> kPcColour = {0, 4, 2, 6, 1, 5, 3, 7};  // by ANSI colour

std::optional<ReadAnsi> ReadAnsiFile(const std::vector<std::uint8_t>& file) {
  ReadAnsi read;
  int foreground = 7, background = 0;
  bool bold = false, blink = false;
  std::size_t cell = 0;
  std::size_t at = 0;
  while (at < file.size() && file[at] != 0x1A) {
    if (file[at] == 0x1B) {
      if (at + 1 >= file.size() || file[at + 1] != '[') return std::nullopt;
      at += 2;
      // Starting from one zero makes a bare ESC[m a reset, and a number left out after a semicolon
      // also counts as 0.
      std::vector<int> numbers{0};
      while (at < file.size() && (std::isdigit(file[at]) || file[at] == ';')) {
        if (file[at] == ';') {
          numbers.push_back(0);
        } else {
          numbers.back() = numbers.back() * 10 + (file[at] - '0');
        }
        ++at;
      }
      if (at >= file.size() || file[at] != 'm') return std::nullopt;
      ++at;
      for (int n : numbers) {
        if (n == 0) {
          foreground = 7;
          background = 0;
          bold = false;
          blink = false;
        }
        if (n == 1) bold = true;
        if (n == 5) blink = true;
        if (n >= 30 && n <= 37) foreground = kPcColour[static_cast<std::size_t>(n - 30)];
        if (n >= 40 && n <= 47) background = kPcColour[static_cast<std::size_t>(n - 40)];
      }
      continue;
    }
    // Checked before the store, because cells has room for 2000 pairs only.
    if (cell >= 2000) return std::nullopt;
    read.cells[cell * 2] = file[at];
    // Blink is bit 7, background bits 4-6, bold bit 3: blinking bold 7 on 1 gives 0x80 | 0x10 | 8
    // | 7 = 0x9F.
    read.cells[cell * 2 + 1] = static_cast<std::uint8_t>((blink ? 0x80 : 0) | background << 4 |
                                                         (bold ? 8 : 0) | foreground);
    ++cell;
    ++at;
  }
  // The screen must be full and exactly one record must follow the 1Ah. A file without a 1Ah fails
  // here too, as at then equals its size.
  if (cell != 2000 || file.size() != at + 1 + kSauceBytes) return std::nullopt;
  read.dataBytes = at;
  std::copy(file.end() - kSauceBytes, file.end(), read.sauce.begin());
  return read;
}

TEST(AnsiExportTest, ExportedScreensReadBackToTheirCells) {
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const auto read = ReadAnsiFile(ReadBytes(ExportedArt() / (name + ".ans")));
    ASSERT_TRUE(read.has_value()) << name;
    EXPECT_EQ(read->cells, *screen.image) << name;
  }
}

TEST(AnsiExportTest, EveryAttributeAndEveryCarriedCodeReadsBack) {
  ScreenImage image{};
  std::uint8_t code = 0;
  // The codes run on past 255 to 0, leaving out the five that are refused. Since 7 is odd, cell *
  // 7 takes all 256 attribute values within the first 256 cells.
  for (std::size_t cell = 0; cell < 2000; ++cell) {
    while (code == '\t' || code == '\n' || code == '\r' || code == 0x1A || code == 0x1B) ++code;
    image[cell * 2] = code++;
    image[cell * 2 + 1] = static_cast<std::uint8_t>(cell * 7);
  }
  const auto read = ReadAnsiFile(AnsiFile(image, "test", kExportDate));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->cells, image);
}

TEST(AnsiExportTest, SauceDescribesAnEightyByTwentyFiveNineDotAnsi) {
  const auto read = ReadAnsiFile(ReadBytes(ExportedArt() / "mainmenu.ans"));
  ASSERT_TRUE(read.has_value());
  Sauce expected{.title = "mainmenu",
                 .author = "",
                 .group = "",
                 .date = std::string(kExportDate),
                 .fileSize = static_cast<std::uint32_t>(read->dataBytes),
                 .dataType = 1,
                 .fileType = 1,
                 .tInfo = {80, 25, 0, 0},
                 .comments = 0,
                 .flags = 0b0'01'10'0,  // legacy aspect, 9-dot spacing, blink rather than iCE
                 .tInfoS = "IBM VGA"};
  EXPECT_EQ(read->sauce, EncodeSauce(expected));
}

class AnsiControlTest : public testing::TestWithParam<std::uint8_t> {};

TEST_P(AnsiControlTest, CellHoldingAControlCodeIsRefused) {
  ScreenImage image{};
  // Character byte of row 1, column 1 (81 = 80 + 1). The other cells stay 0, a code the test above
  // shows to be carried, so only this one can cause the throw.
  image[2 * 81] = GetParam();
  EXPECT_THROW(AnsiFile(image, "test", kExportDate), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Codes, AnsiControlTest, testing::Values(0x09, 0x0A, 0x0D, 0x1A, 0x1B));

}  // namespace
