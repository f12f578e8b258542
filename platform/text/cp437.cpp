#include "platform/text/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "platform/text/utf8.h"

namespace text {
namespace {

// One row of sixteen codes per line; codes 01h-1Fh and 7Fh are the pictures the
// character generator draws for them, and FFh is the no-break space.
constexpr char32_t kUnicodeOfCode[] =
    U"\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// Catches a character lost or doubled in the literal. The U+0000 at its start counts as an element
// like the rest.
static_assert(std::size(kUnicodeOfCode) == 256 + 1, "256 codes and the terminator");

struct CodeOfUnicode {
  char32_t unicode;
  std::uint8_t code;
};

constexpr std::array<CodeOfUnicode, 256> SortByUnicode() {
  std::array<CodeOfUnicode, 256> table{};
  for (std::size_t code = 0; code < table.size(); ++code) {
    table[code] = {kUnicodeOfCode[code], static_cast<std::uint8_t>(code)};
  }
  std::sort(table.begin(), table.end(),
            [](const CodeOfUnicode& a, const CodeOfUnicode& b) { return a.unicode < b.unicode; });
  return table;
}

constexpr std::array<CodeOfUnicode, 256> kCodeOfUnicode = SortByUnicode();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  return kUnicodeOfCode[code];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
  const auto it = std::lower_bound(
      kCodeOfUnicode.begin(), kCodeOfUnicode.end(), c,
      [](const CodeOfUnicode& entry, char32_t key) { return entry.unicode < key; });
  // lower_bound stops at the first entry not below `c`, which need not be `c`: U+0001 lands on the
  // space, U+0020.
  if (it == kCodeOfUnicode.end() || it->unicode != c) return std::nullopt;
  return it->code;
}

std::string FileTextToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (const char c : cp437) {
    const auto code = static_cast<std::uint8_t>(c);
    AppendUtf8(code < 0x20 || code == 0x7F ? char32_t{code} : Cp437ToUnicode(code), utf8);
  }
  return utf8;
}

}  // namespace text
