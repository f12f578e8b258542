#include "menu/main_menu.h"

#include "display/colour_cycle.h"
#include "display/console.h"
#include "menu/menu_layout.h"
#include "resources/screens.h"
#include "resources/tables.h"

namespace {

constexpr int kHighlightColumn = 27;
constexpr std::uint8_t kEnter = 13;
// Scan codes of the cursor keys, which also are the codes of capital H and P.
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kDown = 80;

}  // namespace

void SetMenuRow() {
  // Entry 1 is on row 15 and entry 7 on row 21.
  MenuRow = Selection + kFirstEntryRow - 1;
}

void WriteYear() {
  SetForeground(8);
  MoveCursor(24, 25);
  WriteText("1994");
}

void RunMainMenu() {
  for (;;) {
    CycleMenuItem(kHighlightColumn, MenuRow, MenuLabels[Selection]);
    const std::uint8_t key = ReadKeyCode();
    if (key == kEnter) return;
    if (key == kUp) --Selection;
    if (key == kDown) ++Selection;
    if (Selection == 0) Selection = kMenuEntries;
    if (Selection > kMenuEntries) Selection = 1;
    SetMenuRow();
    PutScreen(mainmenu);
    WriteYear();
  }
}
