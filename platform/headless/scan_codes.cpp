#include "platform/headless/scan_codes.h"

#include <array>
#include <string_view>

#include "platform/pc/scan_codes.h"

namespace headless {

namespace {

// The keys of a US keyboard in scan-code order from 02h; each row's keys
// unshifted, then the same keys shifted.
struct KeyRow {
  std::uint8_t firstScanCode;
  std::string_view plain;
  std::string_view shifted;
};
constexpr std::array<KeyRow, 4> kRows = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
}};

}  // namespace

std::uint8_t ScanCodeOf(std::uint8_t character) {
  switch (character) {
    case 8:
      return pc::scan_code::kBackspace;
    case 9:
      return pc::scan_code::kTab;
    case 13:
      return pc::scan_code::kEnter;
    case 27:
      return pc::scan_code::kEscape;
    case ' ':
      return 0x39;
    default:
      break;
  }
  for (const KeyRow& row : kRows) {
    for (const std::string_view keys : {row.plain, row.shifted}) {
      if (const auto at = keys.find(static_cast<char>(character)); at != std::string_view::npos) {
        return static_cast<std::uint8_t>(row.firstScanCode + at);
      }
    }
  }
  // Control keys (Ctrl+letter) come from the letter's key.
  if (character >= 1 && character <= 26)
    return ScanCodeOf(static_cast<std::uint8_t>('a' + character - 1));
  return 0;
}

}  // namespace headless
