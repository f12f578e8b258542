#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/testing/pty_session.h"
#include "platform/terminal/testing/terminal_model.h"
#include "resources/screen_image.h"

namespace terminal {

// A row (1-based) of an image as the terminal shows it, in UTF-8, without
// its trailing blanks.
inline std::string ImageRowUtf8(const ScreenImage& image, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column)
    text += GlyphUtf8(image[static_cast<std::size_t>((row - 1) * 80 + column) * 2]);
  while (text.ends_with(' ')) text.pop_back();
  return text;
}

// The program's screen is up and starts as `image` does.
inline bool Shows(const TerminalModel& screen, const ScreenImage& image) {
  return screen.alternateScreen() && screen.RowText(0) == ImageRowUtf8(image, 1);
}

// The terminal as the program found it: the same modes, the normal screen,
// the cursor shown, no attribute, paste and synchronized output off.
inline void ExpectGivenBack(const PtySession& session) {
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
  EXPECT_FALSE(session.screen().alternateScreen());
  EXPECT_TRUE(session.screen().cursorVisible());
  EXPECT_TRUE(session.screen().attributesReset());
  EXPECT_FALSE(session.screen().bracketedPaste());
  EXPECT_FALSE(session.screen().synchronizing());
  EXPECT_EQ(session.screen().faults(), std::vector<std::string>{});
}

}  // namespace terminal
