/*
 * Runs the two cycling functions on a headless machine and checks the cells, cursor and trace they
 * leave behind. A scripted key press ends each cycle after a chosen number of steps, so the
 * picture at that moment can be predicted. The screen starts as dots on a known background, which
 * shows which cells were drawn and whether the background bits survived. Each case samples a few
 * positions, counted from 1 along the text, and compares them with the label or prompt and the
 * expected colour.
 */
#include "display/colour_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/console.h"
#include "display/testing/trace_words.h"
#include "display/testing/video_checks.h"
#include "platform/headless/run.h"
#include "resources/tables.h"

namespace {

using headless::Timeline;
using trace_words::Words;
using video_checks::AttributeAt;
using video_checks::CharacterAt;

constexpr std::uint8_t kBlueBackground = 0x10;

// Each step pauses 2 ms before its character, and the key is looked for
// before every step: a key pressed 1 ms into step n + 1 lets n steps draw.
Timeline KeyAfterSteps(int steps) {
  // For nine steps the key falls at 17 ms, inside the ninth pause (16 to 18 ms), so the ninth
  // character is still drawn and the look before a tenth finds the key. `steps` must be at least
  // 1, since 0 would turn -1 into a huge unsigned time.
  return Timeline().At(static_cast<std::uint64_t>(2 * steps - 1)).Key('x');
}

void PrepareScreen() {
  ScreenImage dots;
  for (std::size_t i = 0; i < dots.size(); i += 2) {
    dots[i] = '.';
    dots[i + 1] = 0x07;
  }
  PutScreen(dots);
  // No case expects colour 15, so a character drawn without setting its colour would stand out.
  TextAttr = kBlueBackground | 0x0F;
}

struct Drawn {
  int position;  // 1-based along the text
  int colour;
};

TEST(CycleMenuItem, EachStepDrawsTheNextCharacterInTheNextColour) {
  struct Case {
    const char* name;
    int selection;
    int steps;
    std::vector<Drawn> drawn;
  };
  // The label has 26 characters and the cycle 27 colours. Step 28 is therefore position 2 of the
  // second pass and is back at colour 1, which is 4, while position 3 still shows its first-pass
  // colour 12.
  const std::vector<Case> cases = {
      {"the first character takes colour 1", 1, 1, {{1, 4}}},
      {"the colours follow the table", 1, 9, {{1, 4}, {2, 4}, {3, 12}, {8, 7}, {9, 7}}},
      {"a rule character stays dark grey", 4, 2, {{1, 8}, {2, 4}}},
      {"a run of rules stays dark grey", 6, 5, {{1, 8}, {4, 8}, {5, 12}}},
      {"the second pass is one colour further on", 7, 28, {{1, 8}, {2, 4}, {3, 12}, {26, 8}}},
  };
  constexpr int kRow = 18;
  for (const Case& c : cases) {
    const std::string_view label = MenuLabels[c.selection];
    std::uint8_t attribute = 0;
    const auto result = headless::Run(KeyAfterSteps(c.steps), [&] {
      PrepareScreen();
      CycleMenuItem(27, kRow, label);
      attribute = TextAttr;
      ReadKeyCode();
    });
    for (const Drawn& d : c.drawn) {
      const int column = 27 + d.position;
      EXPECT_EQ(CharacterAt(result.screen, column, kRow), std::uint8_t(label[d.position - 1]))
          << c.name << ", position " << d.position;
      EXPECT_EQ(AttributeAt(result.screen, column, kRow), kBlueBackground | d.colour)
          << c.name << ", position " << d.position;
    }
    // Position of the last character drawn, wrapping at the label's end: 26 steps give 26, and 28
    // steps give 2.
    const int last = (c.steps - 1) % 26 + 1;
    // Only during the first pass is the cell to the right still a dot; later it holds a character
    // from the pass before.
    if (c.steps < 26) {
      EXPECT_EQ(CharacterAt(result.screen, 27 + last + 1, kRow), '.') << c.name;
    }
    EXPECT_EQ(result.screen.cursorColumn, 27 + last) << c.name;  // 0-based: right of the last
    EXPECT_EQ(result.screen.cursorRow, kRow - 1) << c.name;
    // Only the background bits are compared, because the foreground is left at whatever the last
    // step used.
    EXPECT_EQ(attribute & 0x70, kBlueBackground) << c.name;
  }
}

TEST(CycleMenuItem, AKeyAlreadyWaitingMeansNothingIsDrawnAndTheKeyStays) {
  bool stillWaiting = false;
  std::uint8_t key = 0;
  const auto result = headless::Run(Timeline().Key('q'), [&] {
    CycleMenuItem(27, 15, MenuLabels[1]);
    stillWaiting = KeyWaiting();
    key = ReadKeyCode();
  });
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(key, 'q');
  // The single event is the test's own read, so the call itself wrote nothing and did not pause.
  EXPECT_EQ(Words(result.trace), (std::vector<std::string>{"key"}));
}

TEST(CycleContinuePrompt, CyclesThePromptOnRow23) {
  struct Case {
    const char* name;
    int steps;
    std::vector<Drawn> drawn;
  };
  // The prompt has 31 characters and its cycle 32 colours, so step 33 draws position 2 in colour 1
  // again.
  const std::vector<Case> cases = {
      {"the first character takes colour 1", 1, {{1, 4}}},
      {"the colours follow the table", 18, {{1, 4}, {3, 12}, {8, 7}, {16, 4}, {17, 4}, {18, 8}}},
      {"a full pass", 31, {{31, 8}}},
      {"the second pass is one colour further on", 33, {{1, 8}, {2, 4}, {3, 12}}},
  };
  for (const Case& c : cases) {
    const auto result = headless::Run(KeyAfterSteps(c.steps), [&] {
      PrepareScreen();
      CycleContinuePrompt();
    });
    for (const Drawn& d : c.drawn) {
      const int column = 25 + d.position;
      EXPECT_EQ(CharacterAt(result.screen, column, 23),
                std::uint8_t(ContinuePrompt[d.position - 1]))
          << c.name << ", position " << d.position;
      EXPECT_EQ(AttributeAt(result.screen, column, 23), kBlueBackground | d.colour)
          << c.name << ", position " << d.position;
    }
    EXPECT_FALSE(result.screen.cursorVisible) << c.name;
    // With the key read as the last event, nothing is drawn once the prompt has been answered.
    EXPECT_EQ(result.trace.back().kind, pc::TraceEvent::Kind::KeyRead) << c.name;
  }
}

TEST(CycleContinuePrompt, AKeyAlreadyWaitingIsConsumedWithNothingDrawn) {
  struct Case {
    const char* name;
    Timeline keys;
    std::vector<int> codesLeft;
  };
  // The down arrow arrives as 0 and then 80. The prompt takes only the 0, so the 80 is the first
  // code the loop below collects.
  const std::vector<Case> cases = {
      {"a character", Timeline().Key(' ').Key('a'), {'a'}},
      {"an extended key leaves its scan code", Timeline().Down().Key('a'), {80, 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<int> codesLeft;
    const auto result = headless::Run(c.keys, [&] {
      CycleContinuePrompt();
      while (KeyWaiting()) codesLeft.push_back(ReadKeyCode());
    });
    EXPECT_EQ(codesLeft, c.codesLeft) << c.name;
    const std::vector<std::string> words = Words(result.trace);
    ASSERT_GE(words.size(), 2u) << c.name;
    EXPECT_EQ(words[0], "hide") << c.name;
    EXPECT_EQ(words[1], "key") << c.name;
    EXPECT_FALSE(result.screen.cursorVisible) << c.name;
  }
}

}  // namespace
