#pragma once

#include "display/display_state.h"
#include "entry/entry_state.h"
#include "menu/menu_state.h"

// Everything the program keeps from its start to its end. The names the
// program's code uses for it (Application, TextAttr, FadeBuffer,
// PaletteLevel, Selection, MenuRow, FieldColours, FieldUpperCase,
// FieldCharset) are names of its parts.
struct ProcessState {
  DisplayState display;
  MenuState menu;
  EntryState entry;
};

extern ProcessState Process;

// Puts the whole of it back as a new process has it. Whatever runs the
// program again in the same process calls it first.
void ResetProcessState();
