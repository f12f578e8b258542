#pragma once

#include <cstdint>
#include <string_view>

#include "resources/screen_image.h"

// The 80x25 colour text console: all drawing and key input go through here.
// Positions are (column, row), 1-based.

// The attribute WriteText and ClearScreen use: bits 0-3 foreground, 4-6
// background, 7 blink.
extern std::uint8_t& TextAttr;

void ClearScreen();
void MoveCursor(int column, int row);  // ignored outside 1-80 x 1-25
int CursorColumn();
int CursorRow();
void SetForeground(int colour);  // above 15: low four bits, blinking
void SetBackground(int colour);
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
void PutScreen(const ScreenImage& image);

bool KeyWaiting();
// Ctrl-Break ends the program the way DOS does: "^C", a line break, status
// 255. Every write and key read checks; a wait that does neither calls it.
void CheckBreak();
// One key code: a character's code, or 0 and then, at the next call, the
// key's scan code.
std::uint8_t ReadKeyCode();

void PauseMs(unsigned milliseconds);
