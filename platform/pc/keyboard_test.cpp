/*
 * Checks the lookup from character to scan code, for keys with and without Shift, for control
 * codes, and for codes that no key gives. The character must come back unchanged in each case.
 */
#include "platform/pc/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

TEST(TypedKey, EachCharacterComesFromItsKeyOnAUsKeyboard) {
  // Control codes use their letter's key: 03h becomes c, at index 3 of the row starting at 2Bh,
  // hence 2Eh.
  const std::vector<std::pair<char, std::uint8_t>> cases = {
      {'q', 0x10},  {'Q', 0x10},    {'p', 0x19},    {'a', 0x1E},    {'m', 0x32},  {'M', 0x32},
      {'1', 0x02},  {'0', 0x0B},    {')', 0x0B},    {'-', 0x0C},    {'=', 0x0D},  {';', 0x27},
      {'"', 0x28},  {'`', 0x29},    {'~', 0x29},    {'\\', 0x2B},   {'|', 0x2B},  {'/', 0x35},
      {'?', 0x35},  {' ', 0x39},    {'\t', 0x0F},   {'\r', 0x1C},   {'\n', 0x1C}, {'\x1b', 0x01},
      {'\b', 0x0E}, {'\x03', 0x2E}, {'\x01', 0x1E}, {'\x1a', 0x2C},
  };
  for (const auto& [character, scanCode] : cases) {
    const auto code = static_cast<std::uint8_t>(character);
    EXPECT_EQ(TypedKey(code), (Key{code, scanCode})) << static_cast<int>(code);
  }
}

TEST(TypedKey, ACharacterNoKeyTypesHasNoScanCode) {
  for (const std::uint8_t code : {0x00, 0x1C, 0x7F, 0x80, 0xC4, 0xFF}) {
    EXPECT_EQ(TypedKey(code), (Key{code, 0})) << static_cast<int>(code);
  }
}

}  // namespace
}  // namespace pc
