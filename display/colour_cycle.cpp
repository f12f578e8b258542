#include "display/colour_cycle.h"

#include "display/console.h"
#include "display/continue_prompt.h"
#include "display/video.h"
#include "resources/tables.h"

namespace {

constexpr unsigned kStepPauseMs = 2;
constexpr char kRuleCharacter = '\xC4';
constexpr int kDarkGrey = 8;

void DrawStep(int column, int row, char character) {
  MoveCursor(column, row);
  PauseMs(kStepPauseMs);
  WriteText(std::string_view(&character, 1));
}

// Still screens: the brightest colour of both cycles, which no other text
// of the menu or the closing screens has, so the highlight stays distinct.
constexpr std::uint8_t kSteadyColour = 12;
// How long a still text waits between looks for a key: long enough that a
// still screen costs next to nothing while it waits, short enough not to
// be felt (a key typed meanwhile is answered at once, as the face wakes).
constexpr unsigned kStillCheckMs = 50;

constexpr std::uint8_t kReverseVideo = 0x70;

// Draws `text` from column+1 of `row` at once in the steady colour (rule
// characters dark grey with `greyRules`), or all in reverse video with the
// colours put back after, then waits for a key as the cycle would,
// checking between pauses, and for Ctrl-Break, which the cycle's writes
// check.
void DrawSteady(int column, int row, std::string_view text, bool greyRules) {
  const std::uint8_t before = TextAttr;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ReverseHighlight) {
      TextAttr = kReverseVideo;
    } else {
      SetForeground(greyRules && text[i] == kRuleCharacter ? kDarkGrey : kSteadyColour);
    }
    MoveCursor(column + 1 + static_cast<int>(i), row);
    WriteText(text.substr(i, 1));
  }
  if (ReverseHighlight) TextAttr = before;
  while (!KeyWaiting()) {
    CheckBreak();
    PauseMs(kStillCheckMs);
  }
}

}  // namespace

void CycleMenuItem(int column, int row, std::string_view label) {
  // Fixed to the menu's label width, whatever the label's length.
  constexpr std::size_t kPositions = 26;
  if ((StillScreens || ReverseHighlight) && !KeyWaiting()) {
    DrawSteady(column, row, label.substr(0, kPositions), true);
    return;
  }
  std::size_t pos = 0;
  std::size_t phase = 0;
  while (!KeyWaiting()) {
    pos = pos % kPositions + 1;
    phase = phase % (kPositions + 1) + 1;
    SetForeground(MenuColourCycle[phase]);
    const char character = label[pos - 1];
    if (character == kRuleCharacter) SetForeground(kDarkGrey);
    DrawStep(column + static_cast<int>(pos), row, character);
  }
}

void CycleContinuePrompt() {
  HideCursor();
  const std::size_t positions = ContinuePrompt.size();
  if ((StillScreens || ReverseHighlight) && !KeyWaiting()) {
    DrawSteady(kContinuePromptColumn, kContinuePromptRow, ContinuePrompt, false);
  }
  std::size_t pos = 0;
  std::size_t phase = 0;
  while (!KeyWaiting()) {
    pos = pos % positions + 1;
    phase = phase % (positions + 1) + 1;
    SetForeground(PromptColourCycle[phase]);
    DrawStep(kContinuePromptColumn + static_cast<int>(pos), kContinuePromptRow,
             ContinuePrompt[pos - 1]);
  }
  ReadKeyCode();
}
