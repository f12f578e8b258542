#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pc/scan_codes.h"

// The PC keyboard as the BIOS buffers its keys, with a US layout: what
// every face types into the machine.
namespace pc {

// A key as the keyboard BIOS buffers it: the character code (0 for an
// extended key) and the scan code of the key that gave it.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

namespace detail {

// TypedKey's search of the keyboard's rows.
constexpr Key FindTypedKey(std::uint8_t character) {
  switch (character) {
    case 8:
      return {character, scan_code::kBackspace};
    case 9:
      return {character, scan_code::kTab};
    case 10:
    case 13:
      return {character, scan_code::kEnter};
    case 27:
      return {character, scan_code::kEscape};
    case ' ':
      return {character, 0x39};
    default:
      break;
  }
  // The keys of a US keyboard in scan-code order from each row's first;
  // each row's keys unshifted, then the same keys shifted.
  struct Row {
    std::uint8_t firstScanCode;
    std::string_view plain, shifted;
  };
  constexpr std::array<Row, 4> kKeyRows = {{
      {0x02, "1234567890-=", "!@#$%^&*()_+"},
      {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
      {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
      {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
  }};
  // Ctrl and a letter give the letter's control code from the letter's key.
  const std::uint8_t typed = character >= 1 && character <= 26
                                 ? static_cast<std::uint8_t>('a' + character - 1)
                                 : character;
  for (const Row& row : kKeyRows) {
    for (const std::string_view keys : {row.plain, row.shifted}) {
      if (const auto at = keys.find(static_cast<char>(typed)); at != std::string_view::npos) {
        return {character, static_cast<std::uint8_t>(row.firstScanCode + at)};
      }
    }
  }
  return {character, 0};
}

// Every character's key, found once as the program is compiled rather
// than searched for at every key typed.
inline constexpr std::array<Key, 256> kTypedKeys = [] {
  std::array<Key, 256> keys{};
  for (std::size_t c = 0; c < keys.size(); ++c) {
    keys[c] = FindTypedKey(static_cast<std::uint8_t>(c));
  }
  return keys;
}();

}  // namespace detail

// The key that types `character` on a US keyboard, with or without Shift
// or Ctrl: the character and its key's scan code. A line feed is
// Ctrl+Enter. A character no key types (one entered with Alt and the
// number pad) has scan code 0.
constexpr Key TypedKey(std::uint8_t character) {
  return detail::kTypedKeys[character];
}

// `character`'s key held with Alt, as the BIOS gives it: 0 and the key's
// scan code for a letter, 78h-83h for the top row's 1-9, 0, - and =. None
// for a key whose Alt combination the BIOS does not deliver.
constexpr std::optional<Key> AltKey(std::uint8_t character) {
  constexpr std::string_view kTopRow = "1234567890-=";
  const bool letter = (character | 0x20) >= 'a' && (character | 0x20) <= 'z';
  const auto top = kTopRow.find(static_cast<char>(character));
  if (top != std::string_view::npos) return Key{0, static_cast<std::uint8_t>(0x78 + top)};
  if (letter) return Key{0, TypedKey(character).scanCode};
  return std::nullopt;
}

// A key without a character (an arrow, Insert, Delete, Home, End, Page Up,
// Page Down, F1-F12, or a key held with a modifier that makes it one):
// `scanCode` from scan_codes.h, WithModifier for a modifier held.
constexpr Key ExtendedKey(std::uint8_t scanCode) {
  return {0, scanCode};
}

}  // namespace pc
