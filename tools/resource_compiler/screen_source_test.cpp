/*
 * Checks ParseScreenSource from both sides: valid sources must give the expected character and
 * attribute bytes, and faulty ones must raise SourceError with an exact line and message. The
 * tests start from the valid 79-line source of ScreenLines, alter some lines, join them and parse
 * the result. Positions come from the three header constants, so a change to the layout in
 * ScreenLines must be matched there.
 */
#include "tools/resource_compiler/screen_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/resource_compiler/source_error.h"
#include "tools/resource_compiler/source_text_for_test.h"

namespace resource_compiler {
namespace {

// Line numbers of the three blocks' headers; rows follow each header.
constexpr int kCharactersLine = 2;
constexpr int kForegroundLine = kCharactersLine + 26;
constexpr int kBackgroundLine = kForegroundLine + 26;

std::vector<std::string> ScreenLines() {
  std::vector<std::string> lines = {"# test screen", "[characters]"};
  for (int row = 0; row < 25; ++row) lines.push_back("|" + std::string(80, 'a') + "|");
  lines.push_back("[foreground]");
  for (int row = 0; row < 25; ++row) lines.push_back(std::string(80, '7'));
  lines.push_back("[background]");
  for (int row = 0; row < 25; ++row) lines.push_back(std::string(80, '0'));
  return lines;
}

// The index into the lines of the given block's row (0-based).
std::size_t RowIndex(int header_line, int row) {
  return header_line + row;
}

TEST(ScreenSource, CellsTakeTheCodeOfTheirCharacterAndTheirTwoColourDigits) {
  auto lines = ScreenLines();
  std::string& characters = lines[RowIndex(kCharactersLine, 2)];
  characters = "|░▒▓█☺⌂ " + std::string(71, 'a') + "␀␣|";
  lines[RowIndex(kForegroundLine, 2)] = "0123456789ABCDEF" + std::string(64, '7');
  lines[RowIndex(kBackgroundLine, 2)] = "0123456789ABCDEF" + std::string(64, '0');
  const ScreenBytes image = ParseScreenSource(JoinLines(lines));

  // A row is 80 cells of 2 bytes, so row 2 begins at byte 320, with characters at even offsets and
  // attributes at odd ones.
  const int row = 2 * 160;
  const std::uint8_t codes[] = {0xB0, 0xB1, 0xB2, 0xDB, 0x01, 0x7F, 0x20};
  for (std::size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(image[row + 2 * i], codes[i]) << i;
  EXPECT_EQ(image[row + 2 * 78], 0x00);
  EXPECT_EQ(image[row + 2 * 79], 0xFF);
  // Both digits are i here, so cell 10 gives 0xAA; the 0x07 checks below are what show that the
  // background takes the high four bits.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image[row + 2 * i + 1], i * 16 + i) << i;
  EXPECT_EQ(image[0], 'a');
  EXPECT_EQ(image[1], 0x07);
  EXPECT_EQ(image[3999], 0x07);
}

TEST(ScreenSource, IgnoresCommentsAndBlankLinesAndAcceptsCrLf) {
  auto lines = ScreenLines();
  lines.insert(lines.begin() + RowIndex(kForegroundLine, 5), "# comment inside a block");
  // The comment inserted above moved everything after it down by one, so this index is now the
  // [background] header's and the blank line lands between the blocks.
  lines.insert(lines.begin() + RowIndex(kBackgroundLine, 0), "");
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  EXPECT_EQ(ParseScreenSource(text)[1], 0x07);
}

struct BadScreen {
  const char* name;
  std::function<void(std::vector<std::string>&)> spoil;
  // The 1-based line expected in the error, counted after spoil has run.
  int line;
  const char* message;
};

class ScreenSourceRejects : public testing::TestWithParam<BadScreen> {};

TEST_P(ScreenSourceRejects, WithLineAndMessage) {
  auto lines = ScreenLines();
  GetParam().spoil(lines);
  try {
    ParseScreenSource(JoinLines(lines));
    FAIL() << "accepted";
  } catch (const SourceError& error) {
    EXPECT_EQ(error.line(), GetParam().line);
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScreenSourceRejects,
    testing::Values(
        BadScreen{
            "ShortCharacterRow",
            [](auto& l) { l[RowIndex(kCharactersLine, 3)] = "|" + std::string(79, 'a') + "|"; },
            kCharactersLine + 4, "character row has 79 cells between the '|' marks, expected 80"},
        BadScreen{
            "LongCharacterRow",
            [](auto& l) { l[RowIndex(kCharactersLine, 3)] = "|" + std::string(79, 'a') + "▓▓|"; },
            kCharactersLine + 4, "character row has 81 cells between the '|' marks, expected 80"},
        BadScreen{"CharacterRowWithoutMarks",
                  [](auto& l) { l[RowIndex(kCharactersLine, 0)] = std::string(80, 'a'); },
                  kCharactersLine + 1, "character row must start and end with '|'"},
        BadScreen{
            "CharacterWithoutCode",
            [](auto& l) { l[RowIndex(kCharactersLine, 0)] = "|€" + std::string(79, 'a') + "|"; },
            kCharactersLine + 1, "U+20AC has no code page 437 code"},
        BadScreen{"NoBreakSpace",
                  [](auto& l) {
                    l[RowIndex(kCharactersLine, 0)] = "|\u00A0" + std::string(79, 'a') + "|";
                  },
                  kCharactersLine + 1, "U+00A0 looks like a space; write \u2423 for code FFh"},
        BadScreen{"InvalidUtf8",
                  [](auto& l) {
                    // E2 96 opens a three-byte sequence that the first 'a' breaks. The letters
                    // stay outside the literal because \x96 would take a following 'a' as another
                    // hex digit.
                    l[RowIndex(kCharactersLine, 0)] = "|\xE2\x96" + std::string(79, 'a') + "|";
                  },
                  kCharactersLine + 1, "invalid UTF-8"},
        BadScreen{"ShortColourRow",
                  [](auto& l) { l[RowIndex(kForegroundLine, 0)] = std::string(79, '7'); },
                  kForegroundLine + 1, "colour row has 79 digits, expected 80"},
        BadScreen{"UnknownForegroundDigit",
                  [](auto& l) { l[RowIndex(kForegroundLine, 0)][9] = 'G'; }, kForegroundLine + 1,
                  "'G' in column 10 is not a colour digit (0-9, A-F)"},
        BadScreen{"UnknownBackgroundDigit",
                  [](auto& l) { l[RowIndex(kBackgroundLine, 24)][79] = 'f'; }, kBackgroundLine + 25,
                  "'f' in column 80 is not a colour digit (0-9, A-F)"},
        BadScreen{"MissingRow", [](auto& l) { l.erase(l.begin() + RowIndex(kCharactersLine, 0)); },
                  kForegroundLine - 1, "[characters] has 24 rows, expected 25"},
        BadScreen{"ExtraRow",
                  [](auto& l) {
                    l.insert(l.begin() + RowIndex(kForegroundLine, 0), std::string(80, '7'));
                  },
                  kBackgroundLine, "[foreground] has more than 25 rows"},
        BadScreen{"BlocksOutOfOrder", [](auto& l) { l[kForegroundLine - 1] = "[background]"; },
                  kForegroundLine, "expected [foreground]"},
        BadScreen{"RowBeforeAnyBlock", [](auto& l) { l[0] = "|" + std::string(80, 'a') + "|"; }, 1,
                  "expected [characters]"},
        BadScreen{"MissingBlock", [](auto& l) { l.resize(kBackgroundLine - 1); },
                  kBackgroundLine - 1, "missing [background]"},
        BadScreen{"LastBlockCutShort", [](auto& l) { l.resize(kBackgroundLine + 3); },
                  kBackgroundLine + 3, "[background] has 3 rows, expected 25"},
        BadScreen{"ExtraBlock", [](auto& l) { l.push_back("[characters]"); }, kBackgroundLine + 26,
                  "text after the [background] block"}),
    [](const testing::TestParamInfo<BadScreen>& param_info) {
      // googletest needs these names to be unique within the suite.
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace resource_compiler
