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

}  // namespace pc::scan_code
