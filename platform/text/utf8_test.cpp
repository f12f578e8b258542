/*
 * Tests the decoder at two levels and the encoder against it. TakeUtf8 is run over whole texts
 * until they are used up, which shows how malformed input is split into pieces. Utf8Decoder is
 * stepped byte by byte, which shows the difference between a byte that is refused and a character
 * merely unfinished. The cases lean on the bounds of each length and on the ranges UTF-8 excludes.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

using Step = Utf8Decoder::Step;

struct TextCase {
  std::string name;
  std::string bytes;
  // What each TakeUtf8 gives until the text is used up; nothing for each
  // malformed piece dropped.
  std::vector<std::optional<char32_t>> taken;
};

TEST(TakeUtf8, DecodesEachCharacterAndDropsEachMalformedPiece) {
  const std::optional<char32_t> none;
  // One bad sequence can give several empty results. In E0 80 AF the 80 breaks the E0 but is not
  // consumed, so it is met again as a stray byte, and AF follows as another: three in all before
  // the x.
  const std::vector<TextCase> cases = {
      {"OneByte", "A\x7F", {U'A', U'\x7F'}},
      {"TwoBytes", "\xC2\x80\xC3\xA9\xDF\xBF", {U'\u0080', U'é', U'\u07FF'}},
      {"ThreeBytes", "\xE0\xA0\x80\xE2\x96\x91\xEF\xBF\xBF", {U'\u0800', U'░', U'\uFFFF'}},
      {"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {U'\U00010000', U'\U0010FFFF'}},
      {"OverlongTwoBytes", "\xC0\xAF\xC1\xBFx", {none, none, none, none, U'x'}},
      {"OverlongThreeBytes", "\xE0\x80\xAFx", {none, none, none, U'x'}},
      {"OverlongFourBytes", "\xF0\x8F\xBF\xBFx", {none, none, none, none, U'x'}},
      {"Surrogates", "\xED\xA0\x80\xED\xBF\xBFy", {none, none, none, none, none, none, U'y'}},
      {"LastBeforeSurrogates", "\xED\x9F\xBF", {U'\uD7FF'}},
      {"PastTheLastCodePoint", "\xF4\x90\x80\x80", {none, none, none, none}},
      {"LeadBytesNeverUsed", "\xF5\x80\xFE\xFFz", {none, none, none, none, U'z'}},
      {"StrayContinuation", "\x80\xBFz", {none, none, U'z'}},
      {"BrokenByAscii", "\xE2(", {none, U'('}},
      {"BrokenByALeadByte", "\xE2\x96\xC3\xA9", {none, U'é'}},
      {"CutOffTwoBytes", "q\xC3", {U'q', none}},
      {"CutOffFourBytes", "\xF0\x9F\x98", {none}},
      {"Empty", "", {}},
  };
  for (const TextCase& c : cases) {
    std::string_view text = c.bytes;
    std::vector<std::optional<char32_t>> taken;
    while (!text.empty()) taken.push_back(TakeUtf8(text));
    EXPECT_EQ(taken, c.taken) << c.name;
  }
}

struct ByteCase {
  std::string name;
  std::string bytes;
  // The step for each byte; a byte that broke the character is taken again.
  std::vector<Step> steps;
  bool inCharacter;  // after the last byte
};

// The encoder writes what the decoder reads back, at each length's bounds.
TEST(AppendUtf8, EncodesEachLengthAsTheDecoderReadsIt) {
  // The pairs 7F and 80, 7FF and 800, FFFF and 10000 lie on either side of the points where the
  // encoding grows by a byte. The NUL is built with a count, since the literal "\0" would turn
  // into an empty string.
  const std::vector<std::pair<char32_t, std::string>> cases = {
      {U'\0', std::string(1, '\0')},
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'\u00E9', "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {U'\u2591', "\xE2\x96\x91"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [c, bytes] : cases) {
    // The text already there shows that the encoder appends rather than overwrites.
    std::string out = "<";
    AppendUtf8(c, out);
    EXPECT_EQ(out, "<" + bytes) << static_cast<unsigned>(c);
    std::string_view text = bytes;
    EXPECT_EQ(TakeUtf8(text), c) << static_cast<unsigned>(c);
    EXPECT_TRUE(text.empty()) << static_cast<unsigned>(c);
  }
}

TEST(Utf8Decoder, TellsUnfinishedFromBrokenByteByByte) {
  // A broken byte yields two steps, so ED A0 gives three for its two bytes: ED begins a character,
  // A0 breaks it, and A0 taken again is invalid on its own.
  const std::vector<ByteCase> cases = {
      {"Ascii", "a", {Step::Complete}, false},
      {"ThreeBytes", "\xE2\x96\x91", {Step::Incomplete, Step::Incomplete, Step::Complete}, false},
      {"Unfinished", "\xF0\x9F\x98", {Step::Incomplete, Step::Incomplete, Step::Incomplete}, true},
      {"BrokenByAscii", "\xC3(", {Step::Incomplete, Step::Broken, Step::Complete}, false},
      {"BrokenByLeadByte", "\xC3\xE2", {Step::Incomplete, Step::Broken, Step::Incomplete}, true},
      {"SurrogateBreaksAtSecondByte",
       "\xED\xA0",
       {Step::Incomplete, Step::Broken, Step::Invalid},
       false},
      {"OverlongBreaksAtSecondByte",
       "\xE0\x9F",
       {Step::Incomplete, Step::Broken, Step::Invalid},
       false},
      {"StrayContinuation", "\x80", {Step::Invalid}, false},
      {"OverlongLeadByte", "\xC1", {Step::Invalid}, false},
  };
  for (const ByteCase& c : cases) {
    Utf8Decoder decoder;
    std::vector<Step> steps;
    for (const char byte : c.bytes) {
      steps.push_back(decoder.Take(static_cast<std::uint8_t>(byte)));
      // The second try cannot be Broken as well, because the first one dropped the character
      // begun.
      if (steps.back() == Step::Broken)
        steps.push_back(decoder.Take(static_cast<std::uint8_t>(byte)));
    }
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(decoder.InCharacter(), c.inCharacter) << c.name;
  }
}

TEST(Utf8Decoder, GivesTheCharacterItCompleted) {
  Utf8Decoder decoder;
  for (const char byte : std::string("\xF0\x9F\x98\x80"))
    decoder.Take(static_cast<std::uint8_t>(byte));
  // The bits gather as 0x1F, 0x7D8 and 0x1F600 over the three continuation bytes.
  EXPECT_EQ(decoder.CodePoint(), U'\U0001F600');
  EXPECT_EQ(decoder.Take('B'), Step::Complete);
  // Nothing of the longer character before it is left in the result.
  EXPECT_EQ(decoder.CodePoint(), U'B');
}

// Without the Reset, 0x91 would complete E2 96 to U+2591.
TEST(Utf8Decoder, StartsAfreshOnceReset) {
  Utf8Decoder decoder;
  decoder.Take(0xE2);
  decoder.Take(0x96);
  decoder.Reset();
  EXPECT_FALSE(decoder.InCharacter());
  // The continuation byte that would have ended the character is now a stray one.
  EXPECT_EQ(decoder.Take(0x91), Step::Invalid);
  // The stray byte left no state behind, so the next character decodes as usual.
  EXPECT_EQ(decoder.Take('A'), Step::Complete);
  EXPECT_EQ(decoder.CodePoint(), U'A');
}

}  // namespace
}  // namespace text
