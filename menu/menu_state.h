#pragma once

#include "menu/menu_layout.h"

// The menu's choice, kept from one menu run to the next, as a new process
// has it. The one instance is part of the process's state
// (shell/process_state.h).
struct MenuState {
  int selection = 1;
  int menuRow = kFirstEntryRow;
};
