/*
 * Turns code page 437 codes into the bytes that show them on a terminal. The UTF-8 of all 256
 * codes is encoded once into a constant table, and GlyphUtf8 returns views into it without
 * allocating; GlyphCp437 maps byte to byte, and AppendGlyph chooses between the two by charset.
 */
#include "platform/terminal/glyphs.h"

#include <array>
#include <string>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace terminal {

namespace {

// Four bytes hold the longest UTF-8 character. No NUL is stored, so the length is needed to read
// it.
struct Glyph {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};

std::array<Glyph, 256> EncodeGlyphs() {
  std::array<Glyph, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const char32_t u = c == 0x00 || c == 0xFF ? U' ' : text::Cp437ToUnicode(c);
    std::string utf8;
    text::AppendUtf8(u, utf8);
    Glyph& g = glyphs[c];
    g.length = utf8.copy(g.bytes.data(), g.bytes.size());
  }
  return glyphs;
}

const std::array<Glyph, 256> kGlyphs = EncodeGlyphs();

}  // namespace

std::string_view GlyphUtf8(std::uint8_t code) {
  return {kGlyphs[code].bytes.data(), kGlyphs[code].length};
}

char GlyphCp437(std::uint8_t code) {
  constexpr std::uint8_t kSmallSquare = 0xFE;
  switch (code) {
    case 0x00:
    case 0xFF:
      return ' ';
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0C:
    case 0x0D:
    case 0x1B:
    case 0x7F:
      return static_cast<char>(kSmallSquare);
    default:
      return static_cast<char>(code);
  }
}

void AppendGlyph(std::uint8_t code, Charset charset, std::string& out) {
  if (charset == Charset::Cp437) {
    out += GlyphCp437(code);
  } else {
    out += GlyphUtf8(code);
  }
}

}  // namespace terminal
