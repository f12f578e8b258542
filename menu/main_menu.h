#pragma once

// The highlighted menu entry, 1-7, kept from one menu run to the next so the
// menu reopens on the entry chosen last.
extern int& Selection;
// The screen row of the highlighted entry: Selection counted from the
// menu's first row (menu/menu_layout.h).
extern int& MenuRow;

// Sets MenuRow to the row of the entry Selection names.
void SetMenuRow();

// Writes the year into its slot on the menu's bottom line, in dark grey.
void WriteYear();

// Moves the shimmering highlight over the seven entries of the main menu
// until Enter is pressed; the choice is left in Selection.
void RunMainMenu();
