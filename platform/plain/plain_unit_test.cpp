// What the plain face reads off the screen and takes from a typed line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "divisions/divisions.h"
#include "platform/plain/answer.h"
#include "platform/plain/form_reading.h"
#include "platform/plain/host_charset.h"
#include "platform/plain/screen_text.h"
#include "resources/screens.h"

namespace plain {
namespace {

// The image is laid over the frame's text from its first byte, so it must be no longer than that
// text. Places are given 1-based, as the forms count them, and become the frame's 0-based cursor.
pc::Frame FrameOf(const ScreenImage& image, int column, int row) {
  pc::Frame frame;
  std::copy(image.begin(), image.end(), frame.text.begin());
  frame.cursorColumn = column - 1;
  frame.cursorRow = row - 1;
  return frame;
}

struct WordsCase {
  std::string cp437;
  std::string words;
};

TEST(ScreenTextTest, WordsLeaveTheArtOutAndOneBlankBetween) {
  const std::vector<WordsCase> cases = {
      {"\xDB\xB1 Real Name: ", "Real Name:"},
      {"\xDC\xDC \xB0\xB1\xB2\xDB\xB1 Artist  Division \xB1\xDB", "Artist Division"},
      {"\xC4 APPLY FOR LiT DiViSiON \xC4", "APPLY FOR LiT DiViSiON"},
      {"art \xFA code", "art \xC2\xB7 code"},  // the middle dot is a character, not art
      {"Use \x18 and \x19", "Use \xE2\x86\x91 and \xE2\x86\x93"},
      {"\xFF\x00\xFE", ""},
  };
  for (const WordsCase& c : cases) EXPECT_EQ(Words(c.cp437), c.words) << c.words;
}

struct AnswerCase {
  std::string typed;  // UTF-8
  int room;
  // At most `room` characters, without the blanks typed after the last word.
  std::string text;  // code page 437
  // In UTF-8: whole characters the line does not take, in the order typed.
  std::string leftOut;
  bool cut;
};

// Leading blanks stay, while trailing ones go without counting as cut when they fit. Being in code
// page 437 is not enough to be taken: the accented e and U+2500 both have codes there, yet both
// are left out and reported.
TEST(AnswerTest, TakesWhatTheLineEditorTakesCutToTheRoom) {
  const std::vector<AnswerCase> cases = {
      {"Jane Doe", 40, "Jane Doe", "", false},
      {"JDX", 2, "JD", "", true},
      {"  padded   ", 40, "  padded", "", false},
      {"a b    ", 3, "a b", "", true},  // blanks past the room are cut, not "taken"
      {"caf\xC3\xA9 ~{}|", 40, "caf {}|", "\xC3\xA9~", false},
      {"tab\there", 40, "tabhere", "\t", false},
      {"\xE2\x94\x80rule", 40, "rule", "\xE2\x94\x80", false},  // U+2500 is code C4h
      {"", 5, "", "", false},
      {"x\xFFy", 5, "xy", "", false},  // no character at all: nothing to tell
  };
  for (const AnswerCase& c : cases) {
    const Answer answer = TakeAnswer(c.typed, c.room);
    EXPECT_EQ(answer.text, c.text) << c.typed;
    EXPECT_EQ(answer.leftOut, c.leftOut) << c.typed;
    EXPECT_EQ(answer.cut, c.cut) << c.typed;
  }
}

TEST(AnswerTest, KeysTypeTheTextThenEnter) {
  const std::vector<pc::Key> keys = KeysOf("a1");
  // Stops the test here on a wrong count, since the lines below index up to keys[2].
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], pc::TypedKey('a'));
  EXPECT_EQ(keys[1], pc::TypedKey('1'));
  EXPECT_EQ(keys[2].character, '\r');
}

TEST(AnswerTest, ControlKeysAreDroppedAndALoneEscapeEndsTheLine) {
  struct Case {
    std::string line, text;
    bool keysDropped, escaped;
  };
  const Case cases[] = {
      {"Jane Doe", "Jane Doe", false, false},
      {"Street\x1b[A Road", "Street Road", true, false},
      {"a\x1b[1;5Cb\x1bOPc", "abc", true, false},
      {"F5\x1b[15~", "F5", true, false},
      {"half\x1b", "half", false, true},
      {"gone\x1bthen more", "gone", false, true},
      {"tab\there\x7f\x01", "tabhere", false, false},
      {"Zo\xC3\xAB", "Zo\xC3\xAB", false, false},
  };
  for (const Case& c : cases) {
    const TypedLine typed = WithoutControls(c.line);
    EXPECT_EQ(typed.text, c.text) << c.text;
    EXPECT_EQ(typed.keysDropped, c.keysDropped) << c.text;
    EXPECT_EQ(typed.escaped, c.escaped) << c.text;
  }
}

TEST(ScreenTextTest, StylisedSpellingsAreSpokenAsWords) {
  struct Case {
    const char* shown;
    const char* spoken;
  };
  const Case cases[] = {
      {"APPLY FOR ARTiST DiViSiON", "Apply For Artist Division"},
      {"EXiT APPLiCATiON GENERATOR", "Exit Application Generator"},
      {"The kESTRiON Application Generation System", "The kestrion Application Generation System"},
      {"Copyright (C) 1994 kESTRiON", "Copyright (C) 1994 kestrion"},
      {"Artist Division", "Artist Division"},
      {"Use BBS References", "Use BBS References"},
      {"Real Name:", "Real Name:"},
  };
  for (const Case& c : cases) EXPECT_EQ(Spoken(c.shown), c.spoken) << c.shown;
}

// A character the set lacks becomes one question mark however many bytes it had: the three bytes
// of U+2588 give a single "?". The other way, a byte that stands for nothing in the set is dropped
// without a mark.
TEST(HostCharsetTest, WritesTheLocalesSetWithAQuestionMarkForWhatItLacks) {
  const HostCharset latin1("ISO-8859-1");
  EXPECT_FALSE(latin1.IsUtf8());
  EXPECT_EQ(latin1.FromUtf8("caf\xC3\xA9 \xE2\x96\x88!"), "caf\xE9 ?!");
  EXPECT_EQ(latin1.ToUtf8("caf\xE9"), "caf\xC3\xA9");
  // The name glibc reports for plain ASCII in the C locale.
  const HostCharset ascii("ANSI_X3.4-1968");
  EXPECT_EQ(ascii.FromUtf8("\xC2\xB7 x"), "? x");
  EXPECT_EQ(ascii.ToUtf8("a\xE9z"), "az");
  // Even with nothing to convert, input is still checked: the stray FFh is dropped.
  const HostCharset utf8("UTF-8");
  EXPECT_EQ(utf8.FromUtf8("\xE2\x96\x88"), "\xE2\x96\x88");
  EXPECT_EQ(utf8.ToUtf8("a\xFFz"), "az");
}

// Every question of every form is found at its place, with the words the
// form draws for it.
TEST(FormReadingTest, EachQuestionIsFoundWithItsFormLabel) {
  for (const DivisionDescription& division : Divisions()) {
    SCOPED_TRACE(division.name);
    for (const Question& question : QuestionsOf(division.number)) {
      SCOPED_TRACE(question.slotName);
      const std::optional<ShownQuestion> shown =
          QuestionAtCursor(FrameOf(*division.formImage, question.column, question.row));
      ASSERT_TRUE(shown);
      // Compares addresses, so both loops' source and QuestionAtCursor must refer to the same
      // stored descriptions; a copy would fail here.
      EXPECT_EQ(shown->division, &division);
      EXPECT_EQ(shown->question.width, question.width);
      EXPECT_EQ(shown->label, question.formLabel);
    }
  }
}

TEST(FormReadingTest, AnsweredFieldsStillShowTheFormButOtherScreensDoNot) {
  pc::Frame frame = FrameOf(MusiData, 16, 3);
  // Two bytes a cell, character first: column 16 of row 3 is (2 * 80 + 15) * 2 = 350, and the cell
  // before it starts at 348.
  const std::size_t firstCell = static_cast<std::size_t>((2 * 80 + 15) * 2);
  frame.text[firstCell] = 'X';
  EXPECT_EQ(FormShown(frame), &DescriptionOf(Division::Music));
  frame.text[firstCell - 2] = 'X';  // the area's "["
  EXPECT_EQ(FormShown(frame), nullptr);
  EXPECT_EQ(FormShown(FrameOf(mainmenu, 16, 3)), nullptr);
  // Only the first column of the answer area counts as the question's place; one column further in
  // finds none.
  EXPECT_FALSE(QuestionAtCursor(FrameOf(MusiData, 17, 3)));
}

}  // namespace
}  // namespace plain
