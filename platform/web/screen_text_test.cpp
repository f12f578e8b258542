/*
 * Checks the text, cursor number and change detection drawn from a frame. The frames are filled
 * either cell by cell with Put or from a whole stored screen with FrameOf. The text is then split
 * by Lines, so that rows can be checked by index.
 */
#include "platform/web/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "resources/screens.h"

namespace web {
namespace {

// The copy has no bound of its own, so the image must be no longer than the frame's text memory.
pc::Frame FrameOf(const ScreenImage& image) {
  pc::Frame frame;
  std::copy(image.begin(), image.end(), frame.text.begin());
  return frame;
}

// Writes the even bytes only, leaving attributes alone. Codes that run past column 79 go on into
// the next row.
void Put(pc::Frame& frame, int row, int column, std::string_view codes) {
  for (const char c : codes) {
    frame.text[static_cast<std::size_t>((row * pc::kColumns + column++) * 2)] =
        static_cast<std::uint8_t>(c);
  }
}

// std::getline gives no line for what follows a final line feed, so an empty last row is added by
// hand; without it a screen with a blank row 24 would count 24 lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (text.ends_with('\n')) lines.emplace_back();
  return lines;
}

TEST(ScreenTextTest, EachRowALineWithoutTheBlanksAtItsEnd) {
  pc::Frame frame;  // every cell 00h
  Put(frame, 0, 0, "Hi");
  // The length of 11 keeps the 00h in the string, which would otherwise end it. That 00h comes out
  // as a space because "!" follows, while the FFh and the space after "!" are dropped.
  Put(frame, 0, 5, std::string("\x01\x18\x19\xB0\xDB\xC4\x82\x00!\xFF ", 11));
  Put(frame, 24, 79, "z");
  const std::vector<std::string> lines = Lines(ScreenText(frame));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Hi   \u263A\u2191\u2193\u2591\u2588\u2500\u00E9 !");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[24], std::string(79, ' ') + "z");
}

TEST(ScreenTextTest, TheMenuSaysItsEntries) {
  const std::vector<std::string> lines = Lines(ScreenText(FrameOf(mainmenu)));
  ASSERT_EQ(lines.size(), 25u);
  for (const char* entry :
       {"APPLY FOR ARTiST DiViSiON", "APPLY FOR CODERS DiViSiON", "APPLY FOR MUSiC DiViSiON",
        "APPLY FOR LiT DiViSiON", "APPLY FOR DiSTRiBUTiON", "APPLY FOR COURiER",
        "EXiT APPLiCATiON GENERATOR"}) {
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [&](const std::string& line) { return line.find(entry) != std::string::npos; }),
              1)
        << entry;
  }
  EXPECT_NE(lines[22].find("Use \u2191 and \u2193 to Move / Enter Select"), std::string::npos)
      << lines[22];
}

TEST(TextWatchTest, OnlyTextAndCursorChangesCount) {
  pc::Frame frame = FrameOf(mainmenu);
  frame.cursorVisible = false;
  TextWatch watch;
  EXPECT_TRUE(watch.Changed(frame)) << "the first frame";
  EXPECT_FALSE(watch.Changed(frame));
  // The changes pile up on one frame, so their order matters: the cursor has to be shown before
  // its move can count, since a hidden one gives -1 wherever it is.
  const struct {
    const char* name;
    void (*change)(pc::Frame&);
    bool counts;
  } kChanges[] = {
      {"AnAttribute", [](pc::Frame& f) { f.text[14 * 160 + 61] ^= 0x0F; }, false},
      {"TheDac", [](pc::Frame& f) { f.dac[4].r = 0; }, false},
      {"ThePalette", [](pc::Frame& f) { f.attributePalette[1] = 9; }, false},
      {"TheBlinkPhase", [](pc::Frame& f) { f.number += 16; }, false},
      {"ACharacter", [](pc::Frame& f) { f.text[2 * 160 + 20] = 'x'; }, true},
      {"TheCursorShown", [](pc::Frame& f) { f.cursorVisible = true; }, true},
      {"TheCursorMoved", [](pc::Frame& f) { f.cursorColumn = 9; }, true},
  };
  for (const auto& c : kChanges) {
    c.change(frame);
    EXPECT_EQ(watch.Changed(frame), c.counts) << c.name;
    // The same frame again must not count, which shows that the call before stored what it saw.
    EXPECT_FALSE(watch.Changed(frame)) << c.name << " again";
  }
}

TEST(TextWatchTest, CursorCellIsRowAndColumnOrHidden) {
  pc::Frame frame;
  frame.cursorRow = 2;
  frame.cursorColumn = 15;
  // 2 * 80 + 15 = 175.
  EXPECT_EQ(CursorCell(frame), 175);
  frame.cursorVisible = false;
  EXPECT_EQ(CursorCell(frame), -1);
}

}  // namespace
}  // namespace web
