#pragma once

#include "divisions/division.h"

// What a menu choice of a division runs, with the one application record:
// its form, then the report written, then the closing screen; on EGA/VGA
// the main menu is brought back.
void RunDivision(Division division);
