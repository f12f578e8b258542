#pragma once

#include <string_view>

// Text that shimmers while the system waits for a key: each step redraws one
// character in the next colour of a cycle one entry longer than the text, so
// a band of bright colours travels along it.

// On: the shimmering texts stand still in reverse video (black on light
// grey), for a screen without colours.
extern bool& ReverseHighlight;

// Cycles a 26-character menu label over columns column+1 to column+26 of
// `row`, rule characters staying dark grey. Returns as soon as a key is
// waiting, leaving it unread.
void CycleMenuItem(int column, int row, std::string_view label);

// Hides the cursor and cycles the continue prompt on its row until a key
// code is waiting, then consumes that one code.
void CycleContinuePrompt();
