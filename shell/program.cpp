#include "shell/program.h"

#include "display/console.h"
#include "display/video.h"
#include "menu/main_menu.h"
#include "menu/menu_layout.h"
#include "platform/pc/dos.h"
#include "resources/screens.h"
#include "shell/division_run.h"

namespace {

constexpr int kLightGrey = 7;

void StartUp() {
  HideCursor();
  ClearScreen();
  Selection = 1;
  // Saves the already hidden shape, so later ShowCursor calls keep the
  // cursor hidden until a mode reset brings it back.
  HideCursor();
  if (HasEgaOrVga()) {
    LoadScreenFont();
    BlackOutPalette();
  }
  // Copied directly rather than shown, so no version is drawn at start-up.
  PutScreen(mainmenu);
  WriteYear();
  if (HasEgaOrVga()) {
    BuildFadePalette();
    FadeIn(10);
  }
}

}  // namespace

void RunProgram() {
  StartUp();
  for (;;) {
    HideCursor();
    SetMenuRow();
    WriteYear();
    RunMainMenu();
    ShowCursor();
    if (Selection == kExitEntry) {
      ExitWithCredit();
    }
    RunDivision(static_cast<Division>(Selection));
  }
}

void ExitWithCredit() {
  if (HasEgaOrVga()) {
    BuildFadePalette();
    FadeOut(2);
    ResetTextMode();
  }
  SetForeground(kLightGrey);
  WriteLine("The kESTRiON Application System v1.oo  (c) 1994 kESTRiON Productions");
  WriteLine("");
  pc::Terminate(1);
}
