/*
 * Turns a font's text into 4096 bytes in one pass over the numbered lines. The outer loop handles
 * comments, blank lines and headers; after a valid header an inner loop takes the 16 lines that
 * follow, moving the same index. A counter of the next glyph enforces code order and, at the end,
 * completeness. The first fault throws with its line number, so no partial font is returned.
 */
#include "tools/resource_compiler/font_source.h"

#include <cstdio>
#include <string>

#include "tools/resource_compiler/source_error.h"
#include "tools/resource_compiler/source_lines.h"

namespace resource_compiler {
namespace {

constexpr int kGlyphs = 256;
constexpr int kRowsPerGlyph = 16;
constexpr std::size_t kDotsPerRow = 8;

// The value must be 0 to 255: the buffer holds two digits and the terminating null.
std::string Hex2(int value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Tests only the prefix, so a malformed header is reported as such by ParseGlyphHeader and not
// taken for a row.
bool IsGlyphHeader(std::string_view line) {
  return line.starts_with("glyph");
}

// "glyph XX" optionally followed by a blank and a label.
int ParseGlyphHeader(const SourceLine& line) {
  const std::string_view text = line.text;
  // The length is tested first, so positions 5 to 7 exist when they are read.
  if (text.size() < 8 || text[5] != ' ' || (text.size() > 8 && text[8] != ' ') ||
      HexDigit(text[6]) < 0 || HexDigit(text[7]) < 0) {
    throw SourceError(line.number, "expected \"glyph XX\" with XX two hex digits");
  }
  return HexDigit(text[6]) * 16 + HexDigit(text[7]);
}

std::uint8_t ParseGlyphRow(const SourceLine& line, int glyph) {
  if (line.text.size() != kDotsPerRow) {
    throw SourceError(line.number, "glyph " + Hex2(glyph) + ": row has " +
                                       std::to_string(line.text.size()) +
                                       " characters, expected 8");
  }
  std::uint8_t bits = 0;
  for (const char dot : line.text) {
    if (dot != '.' && dot != '#') {
      throw SourceError(line.number, "glyph " + Hex2(glyph) + ": '" + std::string(1, dot) +
                                         "' is not a dot ('.' off, '#' on)");
    }
    // Each dot pushes the earlier ones left: "#......." ends as 80h, ".......#" as 01h.
    bits = static_cast<std::uint8_t>((bits << 1) | (dot == '#' ? 1 : 0));
  }
  return bits;
}

}  // namespace

FontBytes ParseFontSource(std::string_view text) {
  FontBytes font{};
  const auto lines = SplitLines(text);
  int glyph = 0;  // the next glyph expected
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    // Applies between glyphs only; within one, '#' is an on dot and an empty line is a row of the
    // wrong length.
    if (line.text.empty() || line.text.front() == '#') continue;
    if (!IsGlyphHeader(line.text)) {
      throw SourceError(line.number, glyph < kGlyphs ? "expected \"glyph " + Hex2(glyph) + "\""
                                                     : "text after the last glyph");
    }
    const int code = ParseGlyphHeader(line);
    if (glyph == kGlyphs) throw SourceError(line.number, "glyph after the last glyph FF");
    if (code != glyph) {
      throw SourceError(line.number,
                        "glyph " + Hex2(code) + " out of order: expected glyph " + Hex2(glyph));
    }
    for (int row = 0; row < kRowsPerGlyph; ++row) {
      // Moves the outer index, so after row 15 the outer loop goes on with the line behind the
      // glyph. A header here means the glyph is short.
      if (++i == lines.size() || IsGlyphHeader(lines[i].text)) {
        const int at = i == lines.size() ? lines.back().number : lines[i].number;
        throw SourceError(
            at, "glyph " + Hex2(glyph) + " has " + std::to_string(row) + " rows, expected 16");
      }
      // Row 2 of glyph 41h goes to 65 * 16 + 2 = 1042.
      font[glyph * kRowsPerGlyph + row] = ParseGlyphRow(lines[i], glyph);
    }
    ++glyph;
  }
  if (glyph < kGlyphs) {
    throw SourceError(lines.empty() ? 1 : lines.back().number,
                      "font ends before glyph " + Hex2(glyph) + "; all 256 glyphs are required");
  }
  return font;
}

}  // namespace resource_compiler
