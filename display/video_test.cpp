/*
 * Runs the video functions on a headless PC and checks the trace and final screen they leave.
 * Tests pass a lambda to headless::Run, then compare the trace as words, the DAC writes byte by
 * byte, or the screen state. FadeBuffer and PaletteLevel are globals that outlive a run, so tests
 * fill the buffer before they scale it and read the level afterwards. The fade tests share one
 * parameterized body for both directions.
 */
#include "display/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/testing/trace_words.h"
#include "display/testing/video_checks.h"
#include "platform/headless/run.h"
#include "platform/pc/machine.h"
#include "resources/font.h"

namespace {

using headless::Timeline;
using trace_words::DacWrites;
using trace_words::Repeated;
using trace_words::Words;
using video_checks::AllBytesAre;
using video_checks::OneAFrameJustAfterRetrace;
using video_checks::ScreenPaletteDac;

TEST(Video, EgaAndVgaAnswerTheInformationQueryAtEveryCall) {
  struct Case {
    pc::Adapter adapter;
    bool egaOrVga;
  };
  // Alternating adapters in one process: an answer kept from an earlier
  // call would be wrong for the next machine.
  const std::vector<Case> cases = {{pc::Adapter::Vga, true},
                                   {pc::Adapter::Cga, false},
                                   {pc::Adapter::Ega, true},
                                   {pc::Adapter::Mda, false},
                                   {pc::Adapter::Vga, true}};
  for (const Case& c : cases) {
    // Starts as the wrong answer, so a lambda that did not run would fail the check.
    bool answer = !c.egaOrVga;
    headless::Run(Timeline(), [&] { answer = HasEgaOrVga(); }, {.adapter = c.adapter});
    EXPECT_EQ(answer, c.egaOrVga) << pc::AdapterName(c.adapter);
  }
}

TEST(Video, ShowCursorRestoresTheShapeTheLastHideSaved) {
  enum Step { Hide, Show, Reset };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool visible;
  };
  // The third case pins a consequence of saving blindly: the second hide reads back the hidden
  // shape, so show restores a hidden cursor. In the last case the reset makes the cursor visible
  // again before the next hide, so that hide saves a usable shape.
  const std::vector<Case> cases = {
      {"hide", {Hide}, false},
      {"hide, show", {Hide, Show}, true},
      {"second hide saves the hidden shape", {Hide, Hide, Show}, false},
      {"a mode reset shows it", {Hide, Hide, Reset}, true},
      {"hide taken while visible, then show", {Hide, Hide, Reset, Hide, Show}, true},
  };
  for (const Case& c : cases) {
    const auto result = headless::Run(Timeline(), [&] {
      for (const Step step : c.steps) {
        if (step == Hide) HideCursor();
        if (step == Show) ShowCursor();
        if (step == Reset) ResetTextMode();
      }
    });
    EXPECT_EQ(result.screen.cursorVisible, c.visible) << c.name;
    // The scan lines are compared just for a visible cursor, and must be the same whether a show
    // or a mode reset brought it back.
    if (c.visible) {
      EXPECT_EQ(result.screen.cursorStart, 13) << c.name;
      EXPECT_EQ(result.screen.cursorEnd, 14) << c.name;
    }
  }
}

TEST(Video, HideCursorWorksWithoutEgaOrVga) {
  const auto result =
      headless::Run(Timeline(), [] { HideCursor(); }, {.adapter = pc::Adapter::Cga});
  EXPECT_FALSE(result.screen.cursorVisible);
  // HideCursor makes two BIOS calls, but the expected trace has one word: reading the old shape
  // adds none.
  EXPECT_EQ(Words(result.trace), (std::vector<std::string>{"hide"}));
}

TEST(Video, LoadScreenFontLoadsAll256GlyphsFromCodeZero) {
  const auto result = headless::Run(Timeline(), [] { LoadScreenFont(); });
  ASSERT_EQ(Words(result.trace), (std::vector<std::string>{"font"}));
  EXPECT_EQ(result.trace[0].value, 0u);
  // With both ends given, std::equal also fails when the lengths differ.
  EXPECT_TRUE(std::equal(ScreenFont.begin(), ScreenFont.end(), result.trace[0].bytes.begin(),
                         result.trace[0].bytes.end()));
  EXPECT_EQ(result.screen.font, ScreenFont);
}

TEST(Video, ResetTextModeUndoesFontAndPalette) {
  pc::Frame before;
  const auto result = headless::Run(Timeline(), [&] {
    LoadScreenFont();
    BlackOutPalette();
    // The snapshot must come before the reset, because result.screen holds just the final state.
    before = pc::InstalledMachine().Snapshot();
    ResetTextMode();
  });
  ASSERT_EQ(result.trace.back().kind, pc::TraceEvent::Kind::ModeReset);
  EXPECT_EQ(result.trace.back().value, 3u);
  EXPECT_NE(result.screen.font, ScreenFont);
  EXPECT_NE(result.screen.dac, before.dac);
  EXPECT_EQ(result.screen.dac[7], (pc::DacEntry{42, 42, 42}));
  EXPECT_TRUE(result.screen.cursorVisible);
}

TEST(Video, BlackOutPaletteZeroesEveryDacEntry) {
  const auto result = headless::Run(Timeline(), [] { BlackOutPalette(); });
  const auto writes = DacWrites(result.trace);
  // Also guards writes[0] below: with no DAC write the test stops here.
  ASSERT_EQ(Words(result.trace), (std::vector<std::string>{"dac"}));
  EXPECT_TRUE(AllBytesAre(writes[0], 0));
  for (const pc::DacEntry& entry : result.screen.dac) EXPECT_EQ(entry, (pc::DacEntry{}));
}

TEST(Video, BuildFadePaletteInterleavesThePalettePlanes) {
  struct Case {
    std::size_t entry;
    std::uint8_t r, g, b;
  };
  // Entries 20 and 41 have three different components, so swapped planes would show; 255 checks
  // the last entry of the planes.
  const std::vector<Case> cases = {
      {0, 0, 0, 0},     {1, 0, 0, 42},    {2, 0, 42, 42},   {7, 42, 42, 42},
      {20, 42, 21, 0},  {40, 21, 30, 21}, {41, 21, 40, 63}, {56, 21, 21, 21},
      {63, 63, 63, 63}, {64, 0, 0, 0},    {255, 0, 0, 0},
  };
  // 0xFF lies outside the 0-63 range, so a byte left unwritten is caught even where 0 is expected.
  FadeBuffer.fill(0xFF);
  BuildFadePalette();
  for (const Case& c : cases) {
    EXPECT_EQ(FadeBuffer[3 * c.entry], c.r) << c.entry;
    EXPECT_EQ(FadeBuffer[3 * c.entry + 1], c.g) << c.entry;
    EXPECT_EQ(FadeBuffer[3 * c.entry + 2], c.b) << c.entry;
  }
}

TEST(Video, SetPaletteLevelScalesEveryComponentTruncating) {
  struct Case {
    unsigned level;
    std::uint8_t component;
    std::uint8_t written;
  };
  // Level 1 separates 62 from 63: 62 / 63 truncates to 0, 63 / 63 is 1. Level 2 with 32 gives 64 /
  // 63, again 1.
  const std::vector<Case> cases = {
      {0, 63, 0},   {1, 0, 0},    {1, 21, 0},   {1, 62, 0},   {1, 63, 1},   {2, 32, 1},
      {32, 21, 10}, {32, 42, 21}, {32, 63, 32}, {62, 63, 62}, {63, 42, 42}, {63, 63, 63},
  };
  for (const Case& c : cases) {
    const auto result = headless::Run(Timeline(), [&] {
      FadeBuffer.fill(c.component);
      SetPaletteLevel(c.level);
    });
    const auto writes = DacWrites(result.trace);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].value, 0u);
    EXPECT_EQ(writes[0].bytes.size(), 768u);
    EXPECT_TRUE(AllBytesAre(writes[0], c.written))
        << "level " << c.level << ", component " << int(c.component);
  }
}

TEST(Video, AtLevelOneOnlyFullComponentsOfThePaletteStayLit) {
  const auto result = headless::Run(Timeline(), [] {
    BuildFadePalette();
    SetPaletteLevel(1);
  });
  const auto writes = DacWrites(result.trace);
  ASSERT_EQ(writes.size(), 1u);
  ASSERT_EQ(writes[0].bytes.size(), FadeBuffer.size());
  for (std::size_t i = 0; i < FadeBuffer.size(); ++i) {
    // At level 1 a component c becomes c / 63 in whole numbers, which is 0 for anything below 63.
    EXPECT_EQ(writes[0].bytes[i], FadeBuffer[i] == 63 ? 1 : 0) << i;
  }
}

TEST(Video, WaitVerticalRetraceReturnsJustAfterEachRetrace) {
  // Trace events serve here as holders for a time, so the check written for DAC writes can judge
  // bare moments too.
  std::vector<pc::TraceEvent> moments(3);
  headless::Run(Timeline(), [&] {
    for (pc::TraceEvent& moment : moments) {
      // Called again right after a retrace has ended, the wait has to last through the rest of the
      // frame, so the three moments fall in successive frames.
      WaitVerticalRetrace();
      moment.at = pc::InstalledMachine().Now();
    }
  });
  EXPECT_TRUE(OneAFrameJustAfterRetrace(moments));
}

// One fade to run, with the pause between steps and the level it must stop at; endLevel also
// selects which expectations apply.
struct Fade {
  const char* name;
  void (*run)(unsigned pauseMs);
  unsigned pauseMs;
  std::uint16_t endLevel;
  // Lets gtest print the fade's name in a failure instead of the raw bytes of the struct.
  friend void PrintTo(const Fade& fade, std::ostream* out) { *out << fade.name; }
};

class FadeTest : public testing::TestWithParam<Fade> {};

TEST_P(FadeTest, SixtyFourStepsOneAFrameEachAWriteAndAPause) {
  const Fade& fade = GetParam();
  const auto result = headless::Run(Timeline(), [&] {
    // Without this the fade would scale whatever an earlier test left in FadeBuffer.
    BuildFadePalette();
    fade.run(fade.pauseMs);
  });
  // Levels 0 to 63 make 64 steps, both ends included.
  EXPECT_EQ(Words(result.trace), Repeated(64, {"dac", "pause " + std::to_string(fade.pauseMs)}));
  const auto writes = DacWrites(result.trace);
  // The pause must not cost a frame: even with 10 ms after each write, the next write has to land
  // in the following frame.
  EXPECT_TRUE(OneAFrameJustAfterRetrace(writes));
  EXPECT_EQ(PaletteLevel, fade.endLevel);
  if (fade.endLevel == 0) {
    for (const pc::DacEntry& entry : result.screen.dac) EXPECT_EQ(entry, (pc::DacEntry{}));
    // A fade out starts at level 63, where c * 63 / 63 gives c back, so the first write equals the
    // buffer itself.
    EXPECT_EQ(writes.front().bytes,
              std::vector<std::uint8_t>(FadeBuffer.begin(), FadeBuffer.end()));
  } else {
    // A fade in ends on the unscaled palette and begins with a black write at level 0.
    EXPECT_EQ(result.screen.dac, ScreenPaletteDac());
    EXPECT_TRUE(AllBytesAre(writes.front(), 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Video, FadeTest,
                         testing::Values(Fade{"FadeOut", FadeOut, 2, 0},
                                         Fade{"FadeIn", FadeIn, 2, 63},
                                         Fade{"SlowFadeIn", FadeIn, 10, 63}),
                         [](const auto& fade) { return std::string(fade.param.name); });

}  // namespace
