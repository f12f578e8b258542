/*
 * Feeds UTF-8 text to a Paste and draws the keys out again, checking which characters survive,
 * that keys come one at a time and in order, and that End empties the queue.
 */
#include "platform/web/paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace web {
namespace {

// Passing false stands for a program that has read every earlier key, so the loop runs until the
// paste is empty.
std::vector<pc::Key> TypedAll(Paste& paste) {
  std::vector<pc::Key> keys;
  while (const auto key = paste.Next(false)) keys.push_back(*key);
  return keys;
}

std::vector<pc::Key> KeysOf(const std::vector<std::uint8_t>& codes) {
  std::vector<pc::Key> keys;
  for (const std::uint8_t code : codes) keys.push_back(pc::TypedKey(code));
  return keys;
}

TEST(PasteTest, TypesOnlyPrintableCodePage437Characters) {
  // The explicit length 6 keeps the zero byte and the "y" after it, which a plain literal would
  // lose. In the malformed text, C3 lacks its second byte and is dropped, while the "(" after it
  // is kept.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::uint8_t> typed;
  } kCases[] = {
      {"Plain", "Jane Doe", {'J', 'a', 'n', 'e', ' ', 'D', 'o', 'e'}},
      {"LineBreaksAndTabs", "a\r\nb\nc\td", {'a', 'b', 'c', 'd'}},
      {"OtherControls", std::string("x\x1B\x08\x7F\x00y", 6), {'x', 'y'}},
      // The pictures of codes 01h-1Fh and 7Fh would type controls.
      {"PicturesOfControls", "\u263A\u2665\u00B6\u2302z", {'z'}},
      {"CodePage437Letters", "\u00E9\u00F1\u2591\u00A0", {0x82, 0xA4, 0xB0, 0xFF}},
      {"NotInTheCodePage", "\u20AC1\u4E2D2\U0001F600", {'1', '2'}},
      {"Malformed",
       "a\xC3(\xFF"
       "b",
       {'a', '(', 'b'}},
  };
  for (const auto& c : kCases) {
    Paste paste;
    paste.Add(c.text);
    // Counted before TypedAll, which empties the paste.
    EXPECT_EQ(paste.Left(), c.typed.size()) << c.name;
    EXPECT_EQ(TypedAll(paste), KeysOf(c.typed)) << c.name;
  }
}

TEST(PasteTest, AKeyAtATimeOnceTheOneBeforeIsRead) {
  Paste paste;
  paste.Add("ab");
  paste.Add("c");
  // A refused call takes nothing off the queue: the next one still gives 'a'.
  EXPECT_EQ(paste.Next(true), std::nullopt);
  EXPECT_EQ(paste.Next(false), pc::TypedKey('a'));
  EXPECT_EQ(paste.Next(true), std::nullopt);
  EXPECT_EQ(paste.Next(false), pc::TypedKey('b'));
  EXPECT_EQ(paste.Next(false), pc::TypedKey('c'));
  EXPECT_EQ(paste.Next(false), std::nullopt);
}

TEST(PasteTest, EndDropsWhatIsLeft) {
  Paste paste;
  paste.Add(std::string(10000, 'x'));
  EXPECT_EQ(paste.Next(false), pc::TypedKey('x'));
  // Drops the 9999 keys left after the first; the same Paste then accepts new text.
  paste.End();
  EXPECT_EQ(paste.Left(), 0u);
  EXPECT_EQ(paste.Next(false), std::nullopt);
  paste.Add("y");
  EXPECT_EQ(TypedAll(paste), KeysOf({'y'}));
}

}  // namespace
}  // namespace web
