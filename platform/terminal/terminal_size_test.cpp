#include "platform/terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/testing/terminal_model.h"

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

// The notice's lines, without the colours and the clearing before them.
std::vector<std::string> NoticeLines(TerminalSize size) {
  const std::string bytes = SizeNotice(size, ColourMode::Colours256, PaletteDialect::Xterm);
  const std::string clear = "\x1b[2J\x1b[H";
  EXPECT_NE(bytes.find(clear), std::string::npos);
  std::vector<std::string> lines;
  std::size_t start = bytes.find(clear) + clear.size();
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

// Whatever the colour mode, and whatever palette mode left in the palette
// and the default colours (black on black, the palette blacked out by a
// fade), every letter of the notice shows, and every cell is black.
TEST(TerminalSizeTest, TheNoticeIsSeenInEveryColourMode) {
  for (const ColourMode mode : {ColourMode::TrueColour, ColourMode::Colours256,
                                ColourMode::Colours16, ColourMode::Palette}) {
    TerminalModel terminal(40, 10);
    std::string blackedOut = "\x1b]11;rgb:00/00/00\a";
    for (int index = 0; index < 16; ++index)
      AppendPaletteEntry(PaletteDialect::Xterm, index, pc::Rgb{}, blackedOut);
    if (mode == ColourMode::Palette) terminal.Feed(blackedOut);
    terminal.Feed(SizeNotice({40, 10}, mode, PaletteDialect::Xterm));
    int letters = 0;
    for (int row = 0; row < 10; ++row) {
      for (int column = 0; column < 40; ++column) {
        const TerminalModel::Cell& cell = terminal.At(column, row);
        EXPECT_EQ(terminal.Shown(cell, true), pc::Rgb{}) << column << "," << row;
        if (cell.glyph == " ") continue;
        ++letters;
        // Light grey, as near as the mode comes to it.
        const pc::Rgb shown = terminal.Shown(cell, false);
        EXPECT_TRUE(shown.r == shown.g && shown.g == shown.b && shown.r >= 0xA8)
            << static_cast<int>(mode) << " " << column << "," << row;
      }
    }
    EXPECT_GT(letters, 40) << static_cast<int>(mode);
    EXPECT_EQ(terminal.faults(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace terminal
