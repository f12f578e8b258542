#pragma once

#include <cstdint>

// Scan codes that the enhanced keyboard BIOS delivers with 0 as the
// character: Shift+Tab, Alt with a letter or the top row's keys, F1-F10 alone and with Shift, Ctrl
// and Alt, the grey keys alone and with Ctrl or Alt, F11 and F12 with all of them.
inline bool IsExtendedScanCode(std::uint8_t code) {
  struct Range {
    std::uint8_t first, last;
  };
  constexpr Range kExtended[] = {
      {0x0F, 0x0F},  // Shift+Tab
      {0x10, 0x19},  // Alt + Q-P
      {0x1E, 0x26},  // Alt + A-L
      {0x2C, 0x32},  // Alt + Z-M
      {0x3B, 0x44},  // F1-F10
      {0x47, 0x49},  // Home, Up, Page Up
      {0x4B, 0x4B},  // Left
      {0x4D, 0x4D},  // Right
      {0x4F, 0x53},  // End, Down, Page Down, Insert, Delete
      {0x54, 0x71},  // Shift, Ctrl, Alt + F1-F10
      {0x73, 0x77},  // Ctrl + Left, Right, End, Page Down, Home
      {0x78, 0x83},  // Alt + 1-9, 0, -, =
      {0x84, 0x8D},  // Ctrl+Page Up, F11, F12 and their Shift, Ctrl, Alt; Ctrl+Up
      {0x91, 0x94},  // Ctrl + Down, Insert, Delete, Tab
      {0x97, 0x99},  // Alt + Home, Up, Page Up
      {0x9B, 0x9B},  // Alt+Left
      {0x9D, 0x9D},  // Alt+Right
      {0x9F, 0xA3},  // Alt + End, Down, Page Down, Insert, Delete
      {0xA5, 0xA5},  // Alt+Tab
  };
  for (const Range& range : kExtended)
    if (code >= range.first && code <= range.last) return true;
  return false;
}
