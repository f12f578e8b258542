/*
 * Builds the frame of one built-in screen and checks its parts against the resources that went
 * into it.
 */
#include "tools/kestrion_art/screen_frame.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "platform/pc/timing.h"
#include "resources/font.h"
#include "resources/palette.h"
#include "resources/screens.h"

namespace {

TEST(ScreenFrameTest, FrameShowsTheImageInTheScreenFontAndPalette) {
  const pc::Frame frame = ScreenFrame(ArtData);
  // Runs for the length of frame.text, so ArtData must be at least that long.
  EXPECT_TRUE(std::equal(frame.text.begin(), frame.text.end(), ArtData.begin()));
  EXPECT_EQ(frame.font, ScreenFont);
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(frame.dac[i],
              (pc::DacEntry{ScreenPalette[i], ScreenPalette[256 + i], ScreenPalette[512 + i]}))
        << "entry " << i;
  }
  EXPECT_EQ(frame.adapter, pc::Adapter::Vga);
  // An untouched machine gives the expected values, since the setup writes no attribute register.
  EXPECT_EQ(frame.attributePalette, pc::Machine().Snapshot().attributePalette);
  EXPECT_FALSE(frame.cursorVisible);
  EXPECT_TRUE(pc::timing::BlinkOn(frame.number));
}

}  // namespace
