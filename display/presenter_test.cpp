/*
 * Checks ShowScreen by the order of its requests to the machine and by the screen it leaves. On
 * VGA the trace must show a fade-out, a reset, a font load, a blackout, the image copy and a
 * fade-in, in that order. On adapters without EGA or VGA only the copy may remain. A dotted image
 * in an attribute of its own makes the version and year easy to find, and the last test pins down
 * which identifier brings them.
 */
#include "display/presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/console.h"
#include "display/testing/trace_words.h"
#include "display/testing/video_checks.h"
#include "display/video.h"
#include "platform/headless/run.h"
#include "resources/font.h"

namespace {

using headless::RowText;
using headless::Timeline;
using Events = std::vector<pc::TraceEvent>;
using trace_words::DacWrites;
using trace_words::Joined;
using trace_words::Repeated;
using trace_words::Words;
using video_checks::AllBytesAre;
using video_checks::AttributeAt;
using video_checks::ScreenPaletteDac;

// An image of dots in light red on blue, so that whatever is written over
// it stands out.
ScreenImage DottedImage() {
  ScreenImage image;
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = '.';
    image[i + 1] = 0x1C;
  }
  return image;
}

// The version and then the year, each named in the trace by its first cell.
const std::vector<std::string> kOverlay = {"text 59,13", "text 24,25"};

TEST(ShowScreen, OnVgaFadesOutResetsLoadsBlacksOutCopiesAndFadesIn) {
  // Both kinds of identifier run, because the overlay has to fall between the copy and the
  // fade-in, while the palette is still black.
  for (const bool mainmenu : {false, true}) {
    const auto result = headless::Run(
        Timeline(), [&] { ShowScreen(DottedImage(), mainmenu ? "mainmenu" : "ArtData"); });
    // One fade is 64 palette writes, each followed by its 2 ms pause, and the same list serves for
    // fading out and in.
    const std::vector<std::string> fade = Repeated(64, {"dac", "pause 2"});
    EXPECT_EQ(Words(result.trace), Joined({fade,
                                           {"reset", "font", "dac", "screen"},
                                           mainmenu ? kOverlay : std::vector<std::string>{},
                                           fade}))
        << (mainmenu ? "mainmenu" : "ArtData");

    // The reset comes when the fade-out has reached black, and the image is
    // copied into a blacked-out palette.
    const auto writes = DacWrites(result.trace);
    // 64 writes fade out, one blacks out and 64 fade in, which makes 129. The indexes below rely
    // on this count, so a mismatch stops the test here.
    ASSERT_EQ(writes.size(), 129u);
    EXPECT_TRUE(AllBytesAre(writes[63], 0));
    EXPECT_TRUE(AllBytesAre(writes[64], 0));
    // Writes 0 to 63 are the fade-out and 65 to 128 the fade-in. Write 64, the blackout, belongs
    // to neither and is left out of the pacing check.
    EXPECT_TRUE(
        video_checks::OneAFrameJustAfterRetrace(Events(writes.begin(), writes.begin() + 64)));
    EXPECT_TRUE(video_checks::OneAFrameJustAfterRetrace(Events(writes.begin() + 65, writes.end())));

    // The reset brings back the adapter's own font, so finding the system's font here means it was
    // loaded afterwards.
    EXPECT_EQ(result.screen.font, ScreenFont);
    EXPECT_EQ(result.screen.dac, ScreenPaletteDac());
    EXPECT_EQ(PaletteLevel, 63);
    EXPECT_TRUE(result.screen.cursorVisible);
  }
}

TEST(ShowScreen, WithoutEgaOrVgaCopiesAtOnceAndLeavesTheCursorAlone) {
  for (const pc::Adapter adapter : {pc::Adapter::Cga, pc::Adapter::Mda}) {
    const auto result = headless::Run(Timeline(),
                                      [] {
                                        // The cursor is hidden and moved beforehand, so a mode
                                        // reset or an overlay would be seen to disturb it.
                                        HideCursor();
                                        MoveCursor(10, 5);
                                        ShowScreen(DottedImage(), "ArtData");
                                      },
                                      {.adapter = adapter});
    // "hide" comes from the test itself, which leaves the copy as the only thing ShowScreen did.
    EXPECT_EQ(Words(result.trace), (std::vector<std::string>{"hide", "screen"}));
    EXPECT_FALSE(result.screen.cursorVisible);
    EXPECT_EQ(result.screen.cursorColumn, 9);
    EXPECT_EQ(result.screen.cursorRow, 4);
    // The limit is in nanoseconds, and a single 2 ms fade pause would already exceed it.
    EXPECT_LT(result.elapsed, 1'000'000u);  // no fade: well within a millisecond
  }
}

TEST(ShowScreen, OnlyTheIdentifierMainmenuGetsVersionAndYear) {
  struct Case {
    std::string_view identifier;
    bool overlay;
  };
  // Near misses in case, length and surrounding spaces hold the comparison to exact equality.
  const std::vector<Case> cases = {
      {"mainmenu", true},   {"MainMenu", false}, {"MAINMENU", false}, {"mainmenu ", false},
      {" mainmenu", false}, {"mainmen", false},  {"ArtData", false},  {"FNSHDATA", false},
      {"commfnsh", false},  {"", false},
  };
  const ScreenImage image = DottedImage();
  for (const Case& c : cases) {
    // Differs from the image's 0x1C, so the overlay's cells prove that they were written in
    // TextAttr.
    const std::uint8_t attribute = 0x4E;
    std::uint8_t after = 0;
    // CGA skips the fades, and the overlay does not depend on the adapter.
    const auto result = headless::Run(Timeline(),
                                      [&] {
                                        TextAttr = attribute;
                                        ShowScreen(image, c.identifier);
                                        after = TextAttr;
                                      },
                                      {.adapter = pc::Adapter::Cga});
    std::string row13 = RowText(result.screen, 13);
    std::string row25 = RowText(result.screen, 25);
    if (c.overlay) {
      EXPECT_EQ(row13.substr(58, 5), "v1.oo") << c.identifier;
      EXPECT_EQ(row25.substr(23, 4), "1994") << c.identifier;
      EXPECT_EQ(AttributeAt(result.screen, 59, 13), attribute) << c.identifier;
      // Column 27 holds the last digit of the year, which starts in column 24.
      EXPECT_EQ(AttributeAt(result.screen, 27, 25), attribute) << c.identifier;
      // The rest of the rows is the image's; the cursor stands right of the year.
      row13.replace(58, 5, 5, '.');
      row25.replace(23, 4, 4, '.');
      EXPECT_EQ(result.screen.cursorColumn, 27) << c.identifier;
      EXPECT_EQ(result.screen.cursorRow, 24) << c.identifier;
    }
    // The overlay's cells have been turned back into dots, so either kind of case must now give 80
    // dots. Anything written elsewhere in these rows would show.
    EXPECT_EQ(row13, std::string(80, '.')) << c.identifier;
    EXPECT_EQ(row25, std::string(80, '.')) << c.identifier;
    EXPECT_EQ(after, attribute) << c.identifier;
  }
}

}  // namespace
