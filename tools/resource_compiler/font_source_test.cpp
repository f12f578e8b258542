/*
 * Parses a generated font whose bytes follow from glyph and row, then spoils copies of it one
 * fault at a time. HeaderLine links glyphs to line numbers, so a case can state both where to
 * spoil the text and which line the error must name. Vector indexes start at 0 and line numbers at
 * 1, so a header sits at index HeaderLine(g) - 1 and its first row at HeaderLine(g).
 */
#include "tools/resource_compiler/font_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/resource_compiler/source_error.h"
#include "tools/resource_compiler/source_text_for_test.h"

namespace resource_compiler {
namespace {

// Line 1 is a comment; glyph g's header is on line 2 + 17 g, its rows follow.
int HeaderLine(int glyph) {
  return 2 + 17 * glyph;
}

// A font whose glyph g has row r drawn as the bits of (g + r) & 0xFF.
std::vector<std::string> FontLines() {
  std::vector<std::string> lines = {"# test font"};
  for (int glyph = 0; glyph < 256; ++glyph) {
    char header[32];
    std::snprintf(header, sizeof header, "glyph %02X label", glyph);
    lines.push_back(header);
    for (int row = 0; row < 16; ++row) {
      std::string dots;
      // Bit 7 is appended first and so ends up leftmost: row 2 of glyph 41h is 43h, drawn
      // ".#....##".
      for (int bit = 7; bit >= 0; --bit) dots += ((glyph + row) >> bit) & 1 ? '#' : '.';
      lines.push_back(dots);
    }
  }
  return lines;
}

TEST(FontSource, DotsBecomeRowBytesWithTheLeftmostDotInBit7) {
  const FontBytes font = ParseFontSource(JoinLines(FontLines()));
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int row = 0; row < 16; ++row) {
      ASSERT_EQ(font[glyph * 16 + row], (glyph + row) & 0xFF) << glyph << " " << row;
    }
  }
}

TEST(FontSource, AcceptsCrLfLineEndsCommentsBetweenGlyphsAndLowerCaseCodes) {
  auto lines = FontLines();
  lines[HeaderLine(0xAB) - 1] = "glyph ab";
  // Goes in at the header's own index, after the header was rewritten, and pushes it down one
  // line.
  lines.insert(lines.begin() + HeaderLine(0xAB) - 1, "# between glyphs");
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  // Row 0 of glyph ABh holds ABh itself, so this value shows that the header was accepted in its
  // place.
  EXPECT_EQ(ParseFontSource(text)[0xAB * 16], 0xAB);
}

struct BadFont {
  const char* name;
  // Edits the lines in place before they are joined; line and message are what the error must then
  // carry.
  std::function<void(std::vector<std::string>&)> spoil;
  int line;
  const char* message;
};

class FontSourceRejects : public testing::TestWithParam<BadFont> {};

TEST_P(FontSourceRejects, WithLineAndMessage) {
  auto lines = FontLines();
  GetParam().spoil(lines);
  try {
    ParseFontSource(JoinLines(lines));
    // Reached only if nothing was thrown. An exception of another type passes the handler below
    // and fails the test too.
    FAIL() << "accepted";
  } catch (const SourceError& error) {
    EXPECT_EQ(error.line(), GetParam().line);
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// In TooFewRows the erased row pulls the next header up a line, hence HeaderLine(0x42) - 1. In
// TooManyRows the seventeenth row lands on HeaderLine(0x42), where a header is due.
INSTANTIATE_TEST_SUITE_P(
    Faults, FontSourceRejects,
    testing::Values(
        BadFont{"ShortRow", [](auto& l) { l[HeaderLine(0x41) + 2] = "#######"; },
                HeaderLine(0x41) + 3, "glyph 41: row has 7 characters, expected 8"},
        BadFont{"LongRow", [](auto& l) { l[HeaderLine(0x41) + 2] = "#########"; },
                HeaderLine(0x41) + 3, "glyph 41: row has 9 characters, expected 8"},
        BadFont{"WrongDot", [](auto& l) { l[HeaderLine(0x41)] = "...x...."; }, HeaderLine(0x41) + 1,
                "glyph 41: 'x' is not a dot ('.' off, '#' on)"},
        BadFont{"GlyphMissing",
                [](auto& l) {
                  // Removes the header and all 16 rows, so glyph 42's header moves to the line
                  // where 41 was.
                  l.erase(l.begin() + HeaderLine(0x41) - 1, l.begin() + HeaderLine(0x42) - 1);
                },
                HeaderLine(0x41), "glyph 42 out of order: expected glyph 41"},
        BadFont{"GlyphOutOfOrder", [](auto& l) { l[HeaderLine(0x41) - 1] = "glyph 40"; },
                HeaderLine(0x41), "glyph 40 out of order: expected glyph 41"},
        BadFont{"TooFewRows", [](auto& l) { l.erase(l.begin() + HeaderLine(0x41)); },
                HeaderLine(0x42) - 1, "glyph 41 has 15 rows, expected 16"},
        BadFont{"TooManyRows", [](auto& l) { l.insert(l.begin() + HeaderLine(0x41), "........"); },
                HeaderLine(0x42), "expected \"glyph 42\""},
        BadFont{"BadHeader", [](auto& l) { l[HeaderLine(0x41) - 1] = "glyph 4G"; },
                HeaderLine(0x41), "expected \"glyph XX\" with XX two hex digits"},
        BadFont{"LastGlyphsMissing", [](auto& l) { l.resize(HeaderLine(0xFF) - 1); },
                HeaderLine(0xFF) - 1, "font ends before glyph FF; all 256 glyphs are required"},
        BadFont{"ExtraGlyph", [](auto& l) { l.push_back("glyph 00"); }, HeaderLine(256),
                "glyph after the last glyph FF"}),
    [](const testing::TestParamInfo<BadFont>& param_info) {
      // Becomes part of the test's name, so it must be unique and hold only letters, digits and
      // underscores.
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace resource_compiler
