#include "shell/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/console.h"
#include "display/testing/trace_words.h"
#include "display/testing/video_checks.h"
#include "divisions/application_record.h"
#include "divisions/divisions.h"
#include "menu/main_menu.h"
#include "output/testing/last_screens.h"
#include "platform/headless/run.h"
#include "resources/font.h"
#include "resources/image_cells_for_test.h"
#include "resources/screens.h"

namespace {

using ::RowText;  // of a built image
using headless::Outcome;
using headless::RowText;
using headless::Timeline;
using Events = std::vector<pc::TraceEvent>;
using trace_words::DacWrites;
using trace_words::Joined;
using trace_words::Repeated;
using trace_words::Words;
using video_checks::AllBytesAre;
using video_checks::AttributeAt;

// The count is cut to the words there are, so a trace that ended early gives a shorter list and a
// failed comparison, not a read past its end.
std::vector<std::string> First(const std::vector<std::string>& words, std::size_t count) {
  return {words.begin(),
          words.begin() + static_cast<std::ptrdiff_t>(std::min(count, words.size()))};
}

// Cut in the same way: asking for 132 of 100 words gives all 100.
std::vector<std::string> Last(const std::vector<std::string>& words, std::size_t count) {
  return {words.end() - static_cast<std::ptrdiff_t>(std::min(count, words.size())), words.end()};
}

bool Contains(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(RunProgram, StartUpOnVgaLoadsFontBlacksOutPaintsAndFadesInSlowly) {
  const auto result = headless::Run(Timeline(), [] { RunProgram(); },
                                    {.adapter = pc::Adapter::Vga, .idleLimitMs = 1'500});
  ASSERT_EQ(result.outcome, Outcome::OutOfKeys);

  // In numbers: 7 words up to the year, 64 times 2 for the fade, and 4 for the first redraw of the
  // menu, 139 in all.
  const std::vector<std::string> expected =
      Joined({{"hide", "screen", "hide", "font", "dac", "screen", "text 24,25"},
              Repeated(64, {"dac", "pause 10"}),
              {"hide", "text 24,25", "pause 2", "text 28,15"}});
  // Only the beginning is compared, because the menu goes on adding events until the idle limit
  // stops the run.
  const auto words = Words(result.trace);
  EXPECT_EQ(First(words, expected.size()), expected);

  // Index 3 is the "font" of the sequence above.
  EXPECT_EQ(result.trace[3].bytes, std::vector<std::uint8_t>(ScreenFont.begin(), ScreenFont.end()));
  const auto writes = DacWrites(result.trace);
  // One write for the black-out and 64 for the fade. The check is fatal because the lines below
  // index the list and step past its first element.
  ASSERT_EQ(writes.size(), 65u);
  EXPECT_TRUE(AllBytesAre(writes[0], 0));
  // The black-out is left out: it comes before the fade and keeps no frame rhythm.
  EXPECT_TRUE(video_checks::OneAFrameJustAfterRetrace(Events(writes.begin() + 1, writes.end())));
  // The palette at the end is the full one, so the last step of the fade must reach it exactly.
  EXPECT_EQ(result.screen.dac, video_checks::ScreenPaletteDac());
  EXPECT_EQ(result.screen.font, ScreenFont);
  EXPECT_FALSE(result.screen.cursorVisible);
}

TEST(RunProgram, StartUpWithoutEgaOrVgaShowsTheMenuAtOnce) {
  for (const pc::Adapter adapter : {pc::Adapter::Cga, pc::Adapter::Mda}) {
    const auto result =
        headless::Run(Timeline(), [] { RunProgram(); }, {.adapter = adapter, .idleLimitMs = 100});
    const auto words = Words(result.trace);
    const std::vector<std::string> expected = {"hide",       "screen",     "hide",
                                               "screen",     "text 24,25", "hide",
                                               "text 24,25", "pause 2",    "text 28,15"};
    EXPECT_EQ(First(words, expected.size()), expected) << pc::AdapterName(adapter);
    // Index 3 is the second "screen" of the sequence, the one that is faded in on VGA. The bound
    // on its time shows that no fade's worth of pauses comes before it.
    EXPECT_LT(result.trace[3].at, 1'000'000u) << pc::AdapterName(adapter);
    // Searched for in the whole trace, not only in the beginning compared above.
    for (const char* absent : {"reset", "font", "dac"}) {
      EXPECT_FALSE(Contains(words, absent)) << pc::AdapterName(adapter) << ": " << absent;
    }
    EXPECT_FALSE(result.screen.cursorVisible) << pc::AdapterName(adapter);
  }
}

TEST(RunProgram, TheMenuShowsWithTheYearAndWithoutTheVersion) {
  for (const pc::Adapter adapter : {pc::Adapter::Vga, pc::Adapter::Cga}) {
    const auto result =
        headless::Run(Timeline(), [] { RunProgram(); }, {.adapter = adapter, .idleLimitMs = 1'500});
    // Row 25 is checked apart, since the year is written over part of it.
    for (int row = 1; row <= 24; ++row) {
      if (row == 15) continue;  // the highlight
      EXPECT_EQ(RowText(result.screen, row), RowText(mainmenu, row))
          << pc::AdapterName(adapter) << ", row " << row;
    }
    std::string year = RowText(mainmenu, 25);
    // Offsets count from 0 and columns from 1, so offset 23 is column 24, where the trace has
    // "text 24,25".
    year.replace(23, 4, "1994");
    EXPECT_EQ(RowText(result.screen, 25), year) << pc::AdapterName(adapter);
    // The mask keeps the foreground half of the attribute; 8 is dark grey on any background.
    EXPECT_EQ(AttributeAt(result.screen, 24, 25) & 0x0F, 8) << pc::AdapterName(adapter);
  }
}

TEST(ExitWithCredit, WritesTheCreditAndEndsWithStatus1) {
  // A screen full of dots shows whether it was cleared. Cells are pairs of character and
  // attribute, hence the step of two.
  ScreenImage dots;
  for (std::size_t i = 0; i < dots.size(); i += 2) {
    dots[i] = '.';
    dots[i + 1] = 0x1C;
  }
  const auto program = [&] {
    PutScreen(dots);
    // The credit is expected in 0x17: the background 1 of this attribute stays and its foreground
    // E becomes 7.
    TextAttr = 0x1E;
    MoveCursor(5, 10);
    ExitWithCredit();
  };

  // EGA/VGA: faded out, reset, the credit at the top of the cleared screen.
  const auto vga = headless::Run(Timeline(), program, {.adapter = pc::Adapter::Vga});
  EXPECT_EQ(vga.outcome, Outcome::Exited);
  EXPECT_EQ(vga.status, 1);
  // The whole trace is compared here, so an additional event anywhere in it fails the test.
  EXPECT_EQ(Words(vga.trace),
            Joined({{"screen"}, Repeated(64, {"dac", "pause 2"}), {"reset", "text 1,1"}}));
  // The last step must be fully black before the reset, or the change of mode would be seen.
  EXPECT_TRUE(AllBytesAre(DacWrites(vga.trace).back(), 0));
  // Padded to the full 80 columns, which needs a credit of at most 80 characters.
  EXPECT_EQ(RowText(vga.screen, 1), kCredit + std::string(80 - kCredit.size(), ' '));
  EXPECT_EQ(AttributeAt(vga.screen, 1, 1), 0x17);  // light grey, the background kept
  EXPECT_EQ(RowText(vga.screen, 2), std::string(80, ' '));
  EXPECT_EQ(vga.screen.cursorColumn, 0);
  // The cursor's row counts from 0 while RowText counts from 1, so this is the third row: two line
  // ends follow the credit.
  EXPECT_EQ(vga.screen.cursorRow, 2);

  // Other adapters: the credit where the cursor stands, on the uncleared screen.
  const auto cga = headless::Run(Timeline(), program, {.adapter = pc::Adapter::Cga});
  EXPECT_EQ(cga.outcome, Outcome::Exited);
  EXPECT_EQ(cga.status, 1);
  EXPECT_EQ(Words(cga.trace), (std::vector<std::string>{"screen", "text 5,10"}));
  // Column 5 leaves four dots before the credit, and the dots after it are untouched.
  EXPECT_EQ(RowText(cga.screen, 10),
            std::string(4, '.') + kCredit + std::string(80 - 4 - kCredit.size(), '.'));
  EXPECT_EQ(RowText(cga.screen, 11), std::string(80, '.'));
  EXPECT_EQ(cga.screen.cursorColumn, 0);
  EXPECT_EQ(cga.screen.cursorRow, 11);
}

TEST(RunProgram, ChoosingExitFirstThingEndsWithTheCreditAndStatus1) {
  // Up from the first entry wraps to Exit.
  const auto vga =
      headless::Run(Timeline().Up().Enter(), [] { RunProgram(); }, {.adapter = pc::Adapter::Vga});
  EXPECT_EQ(vga.outcome, Outcome::Exited);
  EXPECT_EQ(vga.status, 1);
  // 132 is 2 words for the key and the highlight, 128 for the fade and 2 for the reset and the
  // credit.
  EXPECT_EQ(Last(Words(vga.trace), 132),
            Joined({{"key", "hide"}, Repeated(64, {"dac", "pause 2"}), {"reset", "text 1,1"}}));
  EXPECT_EQ(RowText(vga.screen, 1), kCredit + std::string(80 - kCredit.size(), ' '));
  EXPECT_EQ(RowText(vga.screen, 2), std::string(80, ' '));

  // Without EGA/VGA the cursor stands right of the year of the last redraw:
  // the credit runs from there, wraps, and the screen scrolls up under it.
  const auto cga =
      headless::Run(Timeline().Up().Enter(), [] { RunProgram(); }, {.adapter = pc::Adapter::Cga});
  EXPECT_EQ(cga.outcome, Outcome::Exited);
  EXPECT_EQ(cga.status, 1);
  // The wrap and the two line ends after the credit scroll the screen by three, so the menu's row
  // 25 stands at 22 and its row 4 at 1. The year ends at column 27, where the credit starts
  // directly after it.
  EXPECT_EQ(RowText(cga.screen, 22).substr(0, 27), RowText(mainmenu, 25).substr(0, 23) + "1994");
  // 53 characters fit beside the year. The two rows hold 53 + 80 = 133 characters: the credit,
  // then spaces.
  const std::size_t onFirstRow = 80 - 27;
  EXPECT_EQ(RowText(cga.screen, 22).substr(27) + RowText(cga.screen, 23),
            kCredit + std::string(80 - (kCredit.size() - onFirstRow), ' '));
  EXPECT_EQ(RowText(cga.screen, 24), std::string(80, ' '));
  EXPECT_EQ(RowText(cga.screen, 1), RowText(mainmenu, 4));
}

TEST(RunProgram, EachEntryRunsItsDivisionFormAndTheMenuReopensOnIt) {
  for (int selection = 1; selection <= 6; ++selection) {
    const auto division = static_cast<Division>(selection);
    const std::size_t fields = QuestionsOf(division).size();
    Timeline keys;
    // The menu opens on entry 1, so entry 1 takes no Down and entry 6 takes five.
    for (int down = 1; down < selection; ++down) keys.Down();
    keys.Enter();
    // The same text goes into each field, so the abbreviation that begins the report's name is XY
    // too.
    for (std::size_t field = 0; field < fields; ++field) keys.Text("XY").Enter();
    keys.Key(' ');  // leaves the closing screen

    const auto result = headless::Run(keys, [] { RunProgram(); }, {.adapter = pc::Adapter::Vga});
    EXPECT_EQ(result.outcome, Outcome::OutOfKeys) << selection;
    EXPECT_EQ(result.files.count("XY" + std::string(DescriptionOf(division).fileSuffix)), 1u)
        << selection;
    // The highlight shimmers on the entry chosen before the form.
    EXPECT_EQ(Selection, selection);
    const auto words = Words(result.trace);
    // Searched from the end, because only the last redraw of the highlight tells where the
    // reopened menu stands.
    const auto lastText = std::find_if(words.rbegin(), words.rend(), [](const std::string& word) {
      return word.starts_with("text ");
    });
    // Fatal, since the iterator is dereferenced next.
    ASSERT_NE(lastText, words.rend()) << selection;
    // A word such as "text 28,15" has its row after the comma. The entries stand from row 15 on,
    // so entry 1 gives 15 and entry 6 gives 20.
    EXPECT_EQ(lastText->substr(lastText->find(',') + 1), std::to_string(selection + 14))
        << *lastText;
  }
}

}  // namespace
