#include "platform/terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace terminal {
namespace {

TEST(TerminalSizeTest, TheScreenFitsFrom80x25) {
  EXPECT_TRUE(FitsScreen({80, 25}));
  EXPECT_TRUE(FitsScreen({200, 60}));
  EXPECT_FALSE(FitsScreen({80, 24}));
  EXPECT_FALSE(FitsScreen({79, 25}));
}

TEST(TerminalSizeTest, TheScreenStandsCentred) {
  EXPECT_EQ(ScreenOrigin({80, 25}).columns, 0);
  EXPECT_EQ(ScreenOrigin({80, 25}).rows, 0);
  EXPECT_EQ(ScreenOrigin({100, 30}).columns, 10);
  EXPECT_EQ(ScreenOrigin({100, 30}).rows, 2);
  EXPECT_EQ(ScreenOrigin({81, 26}).columns, 0);
}

// The notice's lines, without the clearing sequence before them.
std::vector<std::string> NoticeLines(TerminalSize size) {
  const std::string bytes = SizeNotice(size);
  const std::string clear = "\x1b[0m\x1b[2J\x1b[H";
  EXPECT_TRUE(bytes.starts_with(clear));
  std::vector<std::string> lines;
  std::size_t start = clear.size();
  while (true) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

TEST(TerminalSizeTest, TheNoticeAsksForTheSizeAndSaysTheSizeNow) {
  EXPECT_EQ(
      NoticeLines({80, 24}),
      std::vector<std::string>{"Please enlarge this terminal to at least 80x25; it is 80x24 now."});
}

TEST(TerminalSizeTest, TheNoticeKeepsWithinANarrowTerminal) {
  const std::string whole = "Pleaseenlargethisterminaltoatleast80x25;itis";
  for (const TerminalSize size : {TerminalSize{20, 10}, TerminalSize{7, 20}, TerminalSize{30, 2}}) {
    const std::vector<std::string> lines = NoticeLines(size);
    EXPECT_LE(lines.size(), static_cast<std::size_t>(size.rows));
    std::string words;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(size.columns)) << line;
      for (const char c : line) {
        if (c != ' ') words += c;
      }
    }
    // Broken only at blanks and within words too long for a line; cut off
    // where the rows run out.
    EXPECT_EQ(words.substr(0, std::min(words.size(), whole.size())),
              whole.substr(0, std::min(words.size(), whole.size())));
  }
  EXPECT_EQ(NoticeLines({20, 10}),
            (std::vector<std::string>{"Please enlarge this", "terminal to at least",
                                      "80x25; it is 20x10", "now."}));
}

}  // namespace
}  // namespace terminal
