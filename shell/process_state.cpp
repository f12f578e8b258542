#include "shell/process_state.h"

#include "display/console.h"
#include "display/video.h"
#include "divisions/application_record.h"
#include "entry/field.h"
#include "menu/main_menu.h"

ProcessState Process;

DisplayState& Display = Process.display;
std::uint8_t& TextAttr = Process.display.textAttr;
std::array<std::uint8_t, 768>& FadeBuffer = Process.display.fadeBuffer;
std::uint16_t& PaletteLevel = Process.display.paletteLevel;
bool& StillScreens = Process.display.stillScreens;
bool& ReverseHighlight = Process.display.reverseHighlight;

int& Selection = Process.menu.selection;
int& MenuRow = Process.menu.menuRow;

EntryState& Entry = Process.entry;
ApplicationRecord& Application = Process.entry.application;
bool& FieldColours = Process.entry.fieldColours;
bool& FieldUpperCase = Process.entry.fieldUpperCase;
std::bitset<256>& FieldCharset = Process.entry.fieldCharset;

void ResetProcessState() {
  // Assigns in place instead of creating a new object, so the references above stay bound and see
  // the fresh values.
  Process = ProcessState{};
}
