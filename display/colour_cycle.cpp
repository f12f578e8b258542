#include "display/colour_cycle.h"

#include "display/console.h"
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

}  // namespace

void CycleMenuItem(int column, int row, std::string_view label) {
  // Fixed to the menu's label width, whatever the label's length.
  constexpr std::size_t kPositions = 26;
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
  constexpr int kColumnBase = 25;
  constexpr int kRow = 23;
  HideCursor();
  const std::size_t positions = ContinuePrompt.size();
  std::size_t pos = 0;
  std::size_t phase = 0;
  while (!KeyWaiting()) {
    pos = pos % positions + 1;
    phase = phase % (positions + 1) + 1;
    SetForeground(PromptColourCycle[phase]);
    DrawStep(kColumnBase + static_cast<int>(pos), kRow, ContinuePrompt[pos - 1]);
  }
  ReadKeyCode();
}
