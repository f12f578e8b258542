#include "platform/terminal/palette_sequences.h"

namespace terminal {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::uint8_t value, std::string& out) {
  out += kHex[value >> 4];
  out += kHex[value & 15];
}

// "rgb:RR/GG/BB" and BEL, which ends an OSC in one byte; every terminal
// that knows OSC takes it.
void AppendXtermColour(pc::Rgb colour, std::string& out) {
  out += "rgb:";
  AppendHex(colour.r, out);
  out += '/';
  AppendHex(colour.g, out);
  out += '/';
  AppendHex(colour.b, out);
  out += '\a';
}

}  // namespace

void AppendPaletteEntry(PaletteDialect dialect, int index, pc::Rgb colour, std::string& out) {
  switch (dialect) {
    case PaletteDialect::Xterm:
      out += "\x1b]4;";
      out += std::to_string(index);
      out += ';';
      AppendXtermColour(colour, out);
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

void AppendDefaultBackground(PaletteDialect dialect, pc::Rgb colour, std::string& out) {
  if (dialect != PaletteDialect::Xterm) return;
  out += "\x1b]11;";
  AppendXtermColour(colour, out);
}

std::string PaletteQuery() {
  std::string query;
  for (int index = 0; index < 16; ++index) {
    query += "\x1b]4;";
    query += std::to_string(index);
    query += ";?\a";
  }
  return query + "\x1b]11;?\a\x1b[c";
}

std::string PaletteGiveBack(PaletteDialect dialect, const FoundColours& found) {
  if (dialect == PaletteDialect::LinuxConsole) return "\x1b]R";
  std::string bytes;
  std::string unanswered;  // ";3;7": the entries to reset
  int answered = 0;
  for (int index = 0; index < 16; ++index) {
    if (const auto& colour = found.palette[static_cast<std::size_t>(index)]) {
      AppendPaletteEntry(dialect, index, *colour, bytes);
      ++answered;
    } else {
      unanswered += ';' + std::to_string(index);
    }
  }
  // A reset of an entry that was found would lose a colour the user set;
  // with none found, one reset of them all.
  if (answered == 0) {
    bytes += "\x1b]104\a";
  } else if (!unanswered.empty()) {
    bytes += "\x1b]104" + unanswered + "\a";
  }
  if (found.background) {
    AppendDefaultBackground(dialect, *found.background, bytes);
  } else {
    bytes += "\x1b]111\a";
  }
  return bytes;
}

}  // namespace terminal
