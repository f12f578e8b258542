/*
 * Checks TypedText first against exact keys, scan codes included, then against a table of
 * character codes covering accents, unmapped characters and malformed UTF-8.
 */
#include "platform/pc/typed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pc {
namespace {

struct TextCase {
  std::string name;
  std::string utf8;
  std::vector<std::uint8_t> codes;
};

TEST(TypedText, GivesEachCharacterTheScanCodeOfItsKey) {
  // The last character is é, code 82h, expected with scan code 0.
  EXPECT_EQ(TypedText("a?\xC3\xA9"), (std::vector<Key>{{'a', 0x1E}, {'?', 0x35}, {0x82, 0}}));
}

TEST(TypedText, GivesCodePage437Codes) {
  // Malformed input must not swallow its neighbours: in the broken sequence E2h is dropped, yet
  // the '(' standing where a continuation byte was due is still typed.
  const std::vector<TextCase> cases = {
      {"ascii", "Ab1 ", {'A', 'b', '1', ' '}},
      {"accented letters", "\xC3\xA9\xC3\xBC", {0x82, 0x81}},  // é ü
      {"a composed dead key", "\xC3\xB1", {0xA4}},             // ñ
      {"block and rule", "\xE2\x96\x88\xE2\x94\x80", {0xDB, 0xC4}},
      {"not in the code page",
       "\xE2\x82\xAC"
       "x",
       {'x'}},  // € has no code
      {"four-byte sequence",
       "\xF0\x9F\x98\x80"
       "y",
       {'y'}},
      {"stray continuation byte", "\x80z", {'z'}},
      {"cut-off sequence", "q\xC3", {'q'}},
      {"broken sequence", "\xE2(", {'('}},
      {"overlong form of a slash", "\xC0\xAFw", {'w'}},
  };
  for (const TextCase& c : cases) {
    std::vector<std::uint8_t> codes;
    for (const Key key : TypedText(c.utf8)) {
      codes.push_back(key.character);
      // Comparing whole keys covers the scan codes, which the table leaves out.
      EXPECT_EQ(key, TypedKey(key.character)) << c.name;
    }
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

}  // namespace
}  // namespace pc
