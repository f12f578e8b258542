#pragma once

#include "resources/tables.h"

// Where the main menu stands on its screen: one entry to a row from
// kFirstEntryRow down, the last entry leaving the program.
inline constexpr int kMenuEntries = static_cast<int>(MenuLabels.size()) - 1;
inline constexpr int kFirstEntryRow = 15;
inline constexpr int kExitEntry = kMenuEntries;
