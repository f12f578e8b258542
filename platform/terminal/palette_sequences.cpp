#include "platform/terminal/palette_sequences.h"

namespace terminal {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::uint8_t value, std::string& out) {
  out += kHex[value >> 4];
  out += kHex[value & 15];
}

}  // namespace

void AppendPaletteEntry(PaletteDialect dialect, int index, pc::Rgb colour, std::string& out) {
  switch (dialect) {
    case PaletteDialect::Xterm:
      // BEL ends it in one byte; every terminal that knows OSC takes it.
      out += "\x1b]4;";
      out += std::to_string(index);
      out += ";rgb:";
      AppendHex(colour.r, out);
      out += '/';
      AppendHex(colour.g, out);
      out += '/';
      AppendHex(colour.b, out);
      out += '\a';
      return;
    case PaletteDialect::LinuxConsole:
      out += "\x1b]P";
      out += kHex[index & 15];
      AppendHex(colour.r, out);
      AppendHex(colour.g, out);
      AppendHex(colour.b, out);
      return;
  }
}

std::string PaletteQuery() {
  std::string query;
  for (int index = 0; index < 16; ++index) {
    query += "\x1b]4;";
    query += std::to_string(index);
    query += ";?\a";
  }
  return query + "\x1b[c";
}

std::string PaletteGiveBack(PaletteDialect dialect, const PaletteEntries& found) {
  std::string bytes;
  for (int index = 0; index < 16; ++index) {
    if (const auto& colour = found[static_cast<std::size_t>(index)])
      AppendPaletteEntry(dialect, index, *colour, bytes);
  }
  return bytes + (dialect == PaletteDialect::Xterm ? "\x1b]104\a" : "\x1b]R");
}

}  // namespace terminal
