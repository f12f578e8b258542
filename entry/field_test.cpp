/*
 * Drives GetField with scripted keys on a headless screen and compares the returned text, the
 * Escape flag, the drawn cells and the cursor, then covers the settings and the two padding
 * helpers. GetField runs inside the lambda given to headless::Run, so its results leave through
 * captured variables. A test that changes a setting of the editor restores it within that lambda,
 * or relies on GetField to do so for the character set.
 */
#include "entry/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/console.h"
#include "platform/headless/run.h"
#include "platform/pc/keyboard.h"

namespace {

using headless::Timeline;

// Columns and rows count from 1, as MoveCursor takes them; the screen's cursorRow and cursorColumn
// count from 0, which is why the checks subtract 1.
constexpr int kColumn = 10;
constexpr int kRow = 5;

struct Edit {
  std::string text;
  bool escaped = false;
  headless::Result run;
};

// Edits one field at (10, 5) on a blank screen.
Edit EditField(const Timeline& keys, std::string_view defaultText, int width) {
  Edit edit;
  // The lambda fills text and escaped during the run, and run is assigned once it has ended. If
  // the keys run out inside the field, text stays empty.
  edit.run = headless::Run(keys, [&] {
    MoveCursor(kColumn, kRow);
    edit.text = GetField(defaultText, width, edit.escaped);
  });
  return edit;
}

std::string DrawnField(const Edit& edit, int width) {
  // The row's string counts from 0, so column 10 is at index 9.
  return headless::RowText(edit.run.screen, kRow).substr(kColumn - 1, width);
}

// The returned text and the drawn cells are kept apart because they can differ: Escape after
// typing xyz gives back abc while the cells still show xyz.
struct FieldCase {
  const char* name;
  std::string defaultText;
  int width;
  Timeline keys;
  std::string text;
  bool escaped;
  std::string drawn;  // the field's cells when the call has ended
  int cursor;         // cells right of the field's first cell
};

// The cursor counts tell the first-key rules apart. GetField handles the first key with pos at 1.
// A first cursor-left, Delete or function key empties abc and leaves pos there, so a Z stored as
// the first character moves pos to 2. A first Backspace or Tab sets pos to 0, so the same Z ends
// at 1. At width 2, typing abcd gives ad, since once b fills the field each further character
// replaces the last cell.
const std::vector<FieldCase> kFieldCases = {
    {"TypedTextIsReturned", "", 10, Timeline().Text("abc").Enter(), "abc", false, "abc       ", 3},
    {"OverwriteAtFullWidthReplacesTheLastCell", "", 2, Timeline().Text("abcd").Enter(), "ad", false,
     "ad", 1},
    {"InsertAtFullWidthDropsThePushedCharacter", "xyz", 3, Timeline().Insert().Text("ab").Enter(),
     "abx", false, "abx", 2},
    {"InsertBeforeAFullFieldDropsItsLastCharacter", "", 3,
     Timeline().Text("abc").Left().Left().Insert().Text("Z").Enter(), "Zab", false, "Zab", 1},
    {"OverwriteInTheMiddle", "", 10, Timeline().Text("abc").Left().Left().Text("X").Enter(), "aXc",
     false, "aXc       ", 2},
    {"InsertInTheMiddle", "", 10, Timeline().Text("abc").Left().Left().Insert().Text("X").Enter(),
     "aXbc", false, "aXbc      ", 2},
    {"FirstCharacterReplacesTheDefault", "keep", 10, Timeline().Text("x").Enter(), "x", false,
     "x         ", 1},
    {"FirstCursorRightKeepsTheDefault", "abc", 10, Timeline().Right().Text("Z").Enter(), "aZc",
     false, "aZc       ", 2},
    {"FirstInsertKeepsTheDefaultAndInserts", "abc", 10, Timeline().Insert().Text("Z").Enter(),
     "Zabc", false, "Zabc      ", 1},
    {"FirstCursorLeftEmptiesTheField", "abc", 10, Timeline().Left().Text("Z").Enter(), "Z", false,
     "Z         ", 2},
    {"FirstDeleteEmptiesTheField", "abc", 10, Timeline().Delete().Text("Z").Enter(), "Z", false,
     "Z         ", 2},
    {"FirstFunctionKeyEmptiesTheField", "abc", 10, Timeline().Extended(59).Text("Z").Enter(), "Z",
     false, "Z         ", 2},
    {"FirstBackspaceEmptiesTheField", "abc", 10, Timeline().Backspace().Text("Z").Enter(), "Z",
     false, "Z         ", 1},
    {"FirstTabEmptiesTheField", "abc", 10, Timeline().Key(9).Text("Z").Enter(), "Z", false,
     "Z         ", 1},
    {"FirstEnterGivesBackTheDefault", "abc", 10, Timeline().Enter(), "abc", false, "abc       ", 0},
    {"FirstEscapeGivesBackTheDefault", "abc", 10, Timeline().Escape(), "abc", true, "abc       ",
     0},
    {"EscapeMidEditDiscardsTheEdits", "abc", 10, Timeline().Text("xyz").Escape(), "abc", true,
     "xyz       ", 3},
    {"AltKeysAreIgnored", "", 10,
     Timeline()
         .Text("ab")
         .Extended(pc::AltKey('H')->scanCode)
         .Extended(pc::AltKey('1')->scanCode)
         .Extended(pc::AltKey('=')->scanCode)
         .Text("c")
         .Enter(),
     "abc", false, "abc       ", 3},
    {"ExtendedThirteenEndsLikeEnter", "", 10, Timeline().Text("ab").Extended(13), "ab", false,
     "ab        ", 2},
    {"ExtendedTwentySevenEndsLikeEscape", "dflt", 10, Timeline().Text("ab").Extended(27), "dflt",
     true, "ab        ", 2},
    {"ExtendedThirteenAsFirstKeyOnlyEmptiesTheField", "abc", 10,
     Timeline().Extended(13).Text("Z").Enter(), "Z", false, "Z         ", 2},
    {"OnlyCodes32To125AreTyped", "", 10,
     Timeline()
         .Text("a")
         .Key(126)
         .Key(127)
         .Key(128)
         .Key(0xE9)
         .Key(0xFF)
         .Key(1)
         .Key(9)
         .Key(10)
         .Key(31)
         .Text("} b")
         .Enter(),
     "a} b", false, "a} b      ", 4},
    {"TrailingBlanksGoLeadingBlanksStay", "", 10, Timeline().Text("  ab  ").Enter(), "  ab", false,
     "  ab      ", 6},
    {"FieldEditedDownToNothingGivesTheDefault", "dflt", 10,
     Timeline().Text("ab").Backspace().Backspace().Enter(), "dflt", false, "          ", 0},
    {"FieldOfBlanksGivesTheEmptyText", "dflt", 10, Timeline().Text("   ").Enter(), "", false,
     "          ", 3},
    {"BackspaceAtTheFirstCellDoesNothing", "", 10,
     Timeline().Text("ab").Left().Left().Backspace().Enter(), "ab", false, "ab        ", 0},
    {"DeleteTakesTheCharacterUnderTheCursor", "", 10,
     Timeline().Text("abc").Left().Left().Delete().Enter(), "ac", false, "ac        ", 1},
    {"CursorRightPastTheTextAppendsBlanks", "", 10,
     Timeline().Text("a").Right().Right().Text("b").Enter(), "a  b", false, "a  b      ", 4},
    {"CursorRightStopsBeforeTheLastCell", "", 3, Timeline().Text("ab").Right().Text("c").Enter(),
     "abc", false, "abc", 2},
    // The first key empties the text but leaves the default in the buffer;
    // stepping back onto its first cell takes that cell in when it is a blank.
    {"CursorLeftTakesBackABlankBeyondTheText", " b", 10, Timeline().Left().Left().Enter(), "",
     false, "          ", 0},
    {"CursorLeftLeavesACharacterBeyondTheText", "ab", 10, Timeline().Left().Left().Enter(), "ab",
     false, "          ", 0},
};

// gtest finds this overload through the argument's namespace and names the case in failure
// messages instead of dumping its bytes.
void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldEditing : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldEditing, ReturnsTextFlagAndDrawing) {
  const FieldCase& c = GetParam();
  const Edit edit = EditField(c.keys, c.defaultText, c.width);
  // Stops here if the run ended while still waiting for a key, as text and escaped would then hold
  // only their initial values.
  ASSERT_EQ(edit.run.outcome, headless::Outcome::Returned);
  EXPECT_EQ(edit.text, c.text);
  EXPECT_EQ(edit.escaped, c.escaped);
  EXPECT_EQ(DrawnField(edit, c.width), c.drawn);
  EXPECT_EQ(edit.run.screen.cursorRow, kRow - 1);
  EXPECT_EQ(edit.run.screen.cursorColumn, kColumn - 1 + c.cursor);
}

// The case names become part of the test names, so no two cases may share one.
INSTANTIATE_TEST_SUITE_P(Keys, FieldEditing, testing::ValuesIn(kFieldCases),
                         [](const auto& param) { return std::string(param.param.name); });

std::uint8_t AttributeAt(const pc::Frame& frame, int column, int row) {
  // A cell takes two bytes, character then attribute, in rows of 80. Column 10 of row 5 is cell 4
  // * 80 + 9 = 329, so its attribute is byte 659.
  return frame.text[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
}

TEST(FieldColours, OnDrawsLightGreyOnBlackAndLeavesWhite) {
  std::uint8_t attributeAfter = 0;
  const auto run = headless::Run(Timeline().Text("ab").Enter(), [&] {
    // These differ from the field's own colours, so 0x07 and 0x0F below can only come from
    // GetField.
    SetBackground(1);
    SetForeground(4);
    MoveCursor(kColumn, kRow);
    bool escaped = false;
    GetField("", 4, escaped);
    attributeAfter = TextAttr;
  });
  for (int column = kColumn; column < kColumn + 4; ++column)
    EXPECT_EQ(AttributeAt(run.screen, column, kRow), 0x07) << column;
  EXPECT_EQ(attributeAfter, 0x0F);
}

TEST(FieldColours, OffDrawsInTheCurrentColours) {
  std::uint8_t attributeAfter = 0;
  const auto run = headless::Run(Timeline().Text("ab").Enter(), [&] {
    // With colours off the attribute stays at background 1 and foreground 4, which is 1 * 16 + 4 =
    // 0x14, both in the field and after it.
    FieldColours = false;
    SetBackground(1);
    SetForeground(4);
    MoveCursor(kColumn, kRow);
    bool escaped = false;
    GetField("", 4, escaped);
    attributeAfter = TextAttr;
    FieldColours = true;
  });
  for (int column = kColumn; column < kColumn + 4; ++column)
    EXPECT_EQ(AttributeAt(run.screen, column, kRow), 0x14) << column;
  EXPECT_EQ(attributeAfter, 0x14);
}

// If the scan code were folded, the result would be AC: the cursor would step back from behind B,
// and C would overwrite B. Unfolded, 107 matches no editing key and is ignored.
TEST(FieldUpperCase, FoldsKeysButNotTheScanCodeAfterAZero) {
  std::string text;
  headless::Run(Timeline().Text("ab").Extended('k').Text("c").Enter(), [&] {
    FieldUpperCase = true;
    MoveCursor(kColumn, kRow);
    bool escaped = false;
    text = GetField("", 10, escaped);
    FieldUpperCase = false;
  });
  // Folded, the scan code 'k' would become 'K', cursor-left.
  EXPECT_EQ(text, "ABC");
}

TEST(FieldCharset, StartsAsCodes32To125) {
  const std::bitset<256> codes = FieldCharset;
  // Going through all 256 codes covers both edges: 31 and 126 must be out, 32 and 125 in.
  for (int code = 0; code < 256; ++code) EXPECT_EQ(codes.test(code), code >= 32 && code <= 125);
}

// Enter and Escape as first keys skip the editing loop, so their cases show that the set is put
// back on that path too.
struct CharsetCase {
  const char* name;
  Timeline keys;
  std::string text;
};

// A set of digits only: letters are refused, and without the blank
// cursor-right neither moves nor extends the text.
const std::vector<CharsetCase> kCharsetCases = {
    {"Digits", Timeline().Text("a1").Right().Text("2").Enter(), "12"},
    {"FirstEnter", Timeline().Enter(), "dflt"},
    {"FirstEscape", Timeline().Escape(), "dflt"},
};

void PrintTo(const CharsetCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldCharsetCall : public testing::TestWithParam<CharsetCase> {};

// In the Digits case the refused letter leaves the field empty, 1 is typed, cursor-right does
// nothing and 2 follows directly. If cursor-right ignored the set, it would append a blank and
// leave a gap between the digits.
TEST_P(FieldCharsetCall, IsUsedOnceAndPutBack) {
  std::string text;
  std::bitset<256> after;
  headless::Run(GetParam().keys, [&] {
    FieldCharset.reset();
    for (char digit = '0'; digit <= '9'; ++digit)
      FieldCharset.set(static_cast<unsigned char>(digit));
    MoveCursor(kColumn, kRow);
    bool escaped = false;
    // The default comes back whole although the set has no letters: the set filters keys, not the
    // default.
    text = GetField("dflt", 10, escaped);
    after = FieldCharset;
  });
  EXPECT_EQ(text, GetParam().text);
  EXPECT_EQ(after, DefaultFieldCharset());
}

INSTANTIATE_TEST_SUITE_P(Calls, FieldCharsetCall, testing::ValuesIn(kCharsetCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PadRight, PadsOrCutsToTheWidth) {
  const struct {
    std::string_view text;
    int width;
    std::string padded;
  } cases[] = {
      {"", 3, "   "}, {"ab", 4, "ab  "}, {"abcd", 2, "ab"}, {"abc", 3, "abc"}, {"a", 0, ""}};
  for (const auto& c : cases) EXPECT_EQ(PadRight(c.text, c.width), c.padded) << c.text;
}

// The text of blanks alone is the case where no last non-blank character is found.
TEST(TrimRight, RemovesOnlyTrailingBlanks) {
  const struct {
    std::string_view text;
    std::string trimmed;
  } cases[] = {{"", ""}, {"   ", ""}, {"  a b  ", "  a b"}, {"ab", "ab"}};
  for (const auto& c : cases) EXPECT_EQ(TrimRight(c.text), c.trimmed) << '"' << c.text << '"';
}

}  // namespace
