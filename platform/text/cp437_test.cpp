#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace text {
namespace {

struct Pair {
  std::uint8_t code;
  char32_t unicode;
};

TEST(Cp437, ShowsEachCodeAsItsCharacter) {
  const Pair pairs[] = {
      {0x00, U'\u0000'}, {0x01, U'☺'},      {0x0D, U'♪'},  {0x18, U'↑'}, {0x19, U'↓'}, {0x1F, U'▼'},
      {0x20, U' '},      {0x41, U'A'},      {0x5C, U'\\'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},
      {0x9E, U'₧'},      {0xB0, U'░'},      {0xB1, U'▒'},  {0xB2, U'▓'}, {0xC4, U'─'}, {0xDB, U'█'},
      {0xDC, U'▄'},      {0xDD, U'▌'},      {0xDE, U'▐'},  {0xDF, U'▀'}, {0xE1, U'ß'}, {0xE6, U'µ'},
      {0xFE, U'■'},      {0xFF, U'\u00A0'},
  };
  for (const Pair& pair : pairs) {
    // The code is printed as an int because a uint8_t would come out as a character.
    EXPECT_EQ(Cp437ToUnicode(pair.code), pair.unicode) << int{pair.code};
    EXPECT_EQ(UnicodeToCp437(pair.unicode), pair.code) << int{pair.code};
  }
}

TEST(Cp437, EveryCodeHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // insert reports false for a character seen before. Two codes sharing one could not both come
    // back from the reverse lookup.
    EXPECT_TRUE(seen.insert(unicode).second) << code;
    EXPECT_EQ(UnicodeToCp437(unicode), code);
  }
}

TEST(Cp437, HasNoCodeForCharactersOutsideIt) {
  // U+0001 and U+007F are absent because codes 01h and 7Fh stand for ☺ and ⌂. U+0100 would pass
  // for code 0 if it were cut to a byte.
  for (const char32_t unicode : {U'€', U'\u2400', U'\u0001', U'\u007F', U'\u0100', U'😀'}) {
    EXPECT_EQ(UnicodeToCp437(unicode), std::nullopt) << static_cast<unsigned>(unicode);
  }
}

struct FileText {
  std::string cp437;
  std::string utf8;
};

TEST(Cp437, FileTextKeepsItsControlCodesAsThemselves) {
  const FileText cases[] = {
      {"", ""},
      {"Handle: Nova\r\n", "Handle: Nova\r\n"},
      {std::string("\0\x01\t\x1A\x1B\x1F\x7F", 7), std::string("\0\x01\t\x1A\x1B\x1F\x7F", 7)},
      {"\xC9\xCD\xBB", "╔═╗"},
      {"\x90t\x82", "Été"},
      {"\xE1\xFE\xFF", "ß■\u00A0"},
  };
  for (const FileText& text : cases) EXPECT_EQ(FileTextToUtf8(text.cp437), text.utf8) << text.utf8;
}

}  // namespace
}  // namespace text
