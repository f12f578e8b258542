#include "platform/terminal/glyphs.h"

#include <array>

#include "platform/pc/cp437.h"

namespace terminal {

namespace {

struct Glyph {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};

std::array<Glyph, 256> EncodeGlyphs() {
  std::array<Glyph, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const char32_t u = c == 0x00 || c == 0xFF ? U' ' : pc::Cp437ToUnicode(c);
    Glyph& g = glyphs[c];
    // Code page 437 lies within the Basic Multilingual Plane.
    if (u < 0x80) {
      g.bytes[g.length++] = static_cast<char>(u);
    } else if (u < 0x800) {
      g.bytes[g.length++] = static_cast<char>(0xC0 | u >> 6);
      g.bytes[g.length++] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      g.bytes[g.length++] = static_cast<char>(0xE0 | u >> 12);
      g.bytes[g.length++] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
      g.bytes[g.length++] = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return glyphs;
}

const std::array<Glyph, 256> kGlyphs = EncodeGlyphs();

}  // namespace

std::string_view GlyphUtf8(std::uint8_t code) {
  return {kGlyphs[code].bytes.data(), kGlyphs[code].length};
}

}  // namespace terminal
