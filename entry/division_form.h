#pragma once

#include "entry/division.h"

// Shows the division's form, takes every field, writes the report, shows
// the closing screen and, on EGA/VGA, brings the main menu back.
void RunDivisionForm(Division division);
