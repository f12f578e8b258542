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

pc::Frame FrameOf(const ScreenImage& image) {
  pc::Frame frame;
  std::copy(image.begin(), image.end(), frame.text.begin());
  return frame;
}

void Put(pc::Frame& frame, int row, int column, std::string_view codes) {
  for (const char c : codes) {
    frame.text[static_cast<std::size_t>((row * pc::kColumns + column++) * 2)] =
        static_cast<std::uint8_t>(c);
  }
}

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

}  // namespace
}  // namespace web
