#pragma once

#include <cstdint>

// Scan codes of the PC keyboard as the BIOS reports them in AH. The keys
// without a character (arrows, Insert, Delete, Home, End, Page Up, Page Down,
// F1-F12) come with 0 in AL; the program reads the 0 first, then the scan code.
namespace pc::scan_code {

inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;  // with 0 in AL: Shift+Tab
inline constexpr std::uint8_t kEnter = 0x1C;

inline constexpr std::uint8_t kF1 = 0x3B;  // F1-F10 are consecutive, 3Bh-44h
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;

inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;

// F1-F12, n from 1.
constexpr std::uint8_t FunctionKey(int n) {
  return n <= 10 ? static_cast<std::uint8_t>(kF1 + n - 1)
                 : static_cast<std::uint8_t>(kF11 + n - 11);
}

// The modifier a key is held with; with several, Alt wins over Ctrl over
// Shift, as on the PC.
enum class Modifier : std::uint8_t { None, Shift, Ctrl, Alt };

// The scan code the enhanced keyboard BIOS gives for an extended key held
// with a modifier; `plain` is the key's own scan code (kTab for Tab, which
// with a modifier becomes an extended key). Shift leaves the grey keys as
// they are.
constexpr std::uint8_t WithModifier(std::uint8_t plain, Modifier modifier) {
  if (modifier == Modifier::None) return plain;
  const auto pick = [modifier](std::uint8_t shift, std::uint8_t ctrl, std::uint8_t alt) {
    return modifier == Modifier::Shift ? shift : modifier == Modifier::Ctrl ? ctrl : alt;
  };
  // F1-F10 with Shift, Ctrl and Alt run on from 54h, 5Eh and 68h; F11 and
  // F12 have theirs after F12's own.
  if (plain >= kF1 && plain <= kF10) {
    return static_cast<std::uint8_t>(pick(0x54, 0x5E, 0x68) + plain - kF1);
  }
  if (plain == kF11 || plain == kF12) {
    return static_cast<std::uint8_t>(pick(0x87, 0x89, 0x8B) + plain - kF11);
  }
  struct Grey {
    std::uint8_t plain, ctrl, alt;
  };
  constexpr Grey kGreyKeys[] = {
      {kUp, 0x8D, 0x98},     {kDown, 0x91, 0xA0},   {kRight, 0x74, 0x9D},  {kLeft, 0x73, 0x9B},
      {kHome, 0x77, 0x97},   {kEnd, 0x75, 0x9F},    {kPageUp, 0x84, 0x99}, {kPageDown, 0x76, 0xA1},
      {kInsert, 0x92, 0xA2}, {kDelete, 0x93, 0xA3}, {kTab, 0x94, 0xA5},
  };
  for (const Grey& key : kGreyKeys) {
    if (key.plain == plain) return pick(plain, key.ctrl, key.alt);
  }
  return plain;
}

}  // namespace pc::scan_code
