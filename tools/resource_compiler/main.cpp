// kestrion_resource_compiler: compiles the text sources of the built-in
// screens and fonts into C++ byte arrays.
//
//   kestrion_resource_compiler font   <source.txt> <output.cpp> <variable>
//   kestrion_resource_compiler screen <source.txt> <output.cpp> <variable>
//
// <variable> may be qualified (pc::kRomFont). The output defines
// `const std::array<std::uint8_t, N> <variable>` (N = 4096 for a font, 4000
// for a screen) and is written only when the source is sound; otherwise the
// tool prints "<source>:<line>: <message>" and exits with status 1.
//
// Font source
//   Lines starting with '#' between glyphs are comments; blank lines are
//   ignored. Each of the 256 glyphs, in code order, is a line "glyph XX" (XX
//   two hex digits, optionally followed by a blank and a label) and then
//   exactly 16 rows of exactly 8 characters, top row first: '.' an off dot,
//   '#' an on dot. The leftmost dot becomes bit 7 of the row byte.
//
// Screen source
//   Lines starting with '#' are comments; blank lines are ignored. Three
//   blocks follow in this order, each a header line and exactly 25 rows, top
//   row first:
//     [characters]  each row '|', then the 80 cells as UTF-8, then '|'. A
//                   cell is the Unicode character that code page 437 shows
//                   for its code, including the pictures of 01h-1Fh and 7Fh;
//                   code 00h is written U+2400 '␀' and code FFh U+2423 '␣', so
//                   that a space is always code 20h.
//     [foreground]  each row 80 hex digits 0-9 A-F, the cell's foreground
//                   colour (the attribute's low four bits).
//     [background]  each row 80 hex digits: 0-7 the background colour, 8-F
//                   the background colour plus 8 with the blink bit set (the
//                   attribute's high four bits).
//   One cell is thus the same column of the same row in all three blocks, and
//   a diff of a screen shows the rows and columns that changed.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/resource_compiler/byte_array_code.h"
#include "tools/resource_compiler/font_source.h"
#include "tools/resource_compiler/screen_source.h"
#include "tools/resource_compiler/source_error.h"

namespace {

constexpr int kFailure = 1;

int Usage() {
  std::cerr << "usage: kestrion_resource_compiler font|screen <source.txt> <output.cpp> "
               "<variable>\n";
  return kFailure;
}

std::string Compile(std::string_view kind, std::string_view source, std::string_view source_path,
                    std::string_view variable) {
  if (kind == "font") {
    const auto font = resource_compiler::ParseFontSource(source);
    return resource_compiler::ByteArrayCode(variable, font, source_path);
  }
  const auto screen = resource_compiler::ParseScreenSource(source);
  return resource_compiler::ByteArrayCode(variable, screen, source_path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Usage();
  const std::string_view kind = argv[1];
  const std::string source_path = argv[2];
  const std::string output_path = argv[3];
  const std::string_view variable = argv[4];
  if (kind != "font" && kind != "screen") return Usage();

  std::ifstream in(source_path, std::ios::binary);
  if (!in) {
    std::cerr << source_path << ": cannot be read\n";
    return kFailure;
  }
  std::ostringstream source;
  source << in.rdbuf();

  std::string code;
  try {
    code = Compile(kind, source.str(), source_path, variable);
  } catch (const resource_compiler::SourceError& error) {
    std::cerr << source_path << ":" << error.line() << ": " << error.what() << "\n";
    return kFailure;
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << "\n";
    return kFailure;
  }

  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  out << code;
  out.close();
  if (!out) {
    std::cerr << output_path << ": cannot be written\n";
    std::remove(output_path.c_str());
    return kFailure;
  }
  return 0;
}
