/*
 * Checks the UTF-8 glyph table by samples, among them control-code pictures and both blanks, and
 * then for duplicates.
 */
#include "platform/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace terminal {
namespace {

TEST(GlyphsTest, ShowsCodePage437AsUnicode) {
  struct Case {
    std::uint8_t code;
    const char* utf8;
  };
  const std::vector<Case> cases = {
      {'A', "A"},       {0x01, "\u263A"}, {0x18, "\u2191"}, {0x19, "\u2193"},
      {0x7F, "\u2302"}, {0x82, "\u00E9"}, {0xB0, "\u2591"}, {0xC4, "\u2500"},
      {0xDB, "\u2588"}, {0xFE, "\u25A0"}, {0x00, " "},      {0xFF, " "},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphUtf8(c.code), c.utf8) << int{c.code};
}

TEST(GlyphsTest, EveryCodeButTheBlanksHasAGlyphOfItsOwn) {
  std::set<std::string> seen;
  // Leaves out 0 and 255, which share the space with code 20h. The insert reports false for a
  // glyph already seen, and the failing code is printed.
  for (int code = 1; code < 255; ++code) {
    EXPECT_TRUE(seen.insert(std::string(GlyphUtf8(static_cast<std::uint8_t>(code)))).second)
        << code;
  }
}

}  // namespace
}  // namespace terminal
