/*
 * Turns a screen's text into pairs of character and attribute bytes. ParseScreenSource walks the
 * numbered lines once, keeping the current block and row; a header moves it to the next block, and
 * other lines go to the row parser for that block. The blocks fill the same cells in turn:
 * characters the even bytes, foreground and background one nibble each of the odd bytes. The first
 * fault throws SourceError, so no partial image is returned.
 */
#include "tools/resource_compiler/screen_source.h"

#include <cstdio>
#include <string>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "tools/resource_compiler/source_error.h"
#include "tools/resource_compiler/source_lines.h"

namespace resource_compiler {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

enum class Block { kCharacters, kForeground, kBackground };
// The order in which the blocks must appear; the parser steps through it by index.
constexpr Block kBlocks[] = {Block::kCharacters, Block::kForeground, Block::kBackground};
constexpr int kBlockCount = static_cast<int>(std::size(kBlocks));

std::string_view HeaderOf(Block block) {
  switch (block) {
    case Block::kCharacters:
      return "[characters]";
    case Block::kForeground:
      return "[foreground]";
    case Block::kBackground:
      return "[background]";
  }
  return {};
}

// Pads to four digits, so E9h prints as U+00E9; 16 bytes are enough for any 32-bit value.
std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::uint8_t CodeOf(char32_t c, int line) {
  if (c == kCode00StandIn) return 0x00;
  if (c == kCodeFFStandIn) return 0xFF;
  // Tested before the table lookup, because code page 437 has the no-break space at FFh and a
  // source would show it like code 20h.
  if (c == U'\u00A0') {
    throw SourceError(line, "U+00A0 looks like a space; write \u2423 for code FFh");
  }
  if (c == U'\0') throw SourceError(line, "U+0000 cannot be seen; write \u2400 for code 00h");
  const auto code = text::UnicodeToCp437(c);
  if (!code) throw SourceError(line, CodePoint(c) + " has no code page 437 code");
  return *code;
}

void ParseCharacterRow(const SourceLine& line, int row, ScreenBytes& image) {
  std::string_view text = line.text;
  // The length test keeps a lone '|' from passing as both marks, which would make size() - 2 below
  // wrap around.
  if (text.size() < 2 || text.front() != '|' || text.back() != '|') {
    throw SourceError(line.number, "character row must start and end with '|'");
  }
  text = text.substr(1, text.size() - 2);
  int column = 0;
  while (!text.empty()) {
    // TakeUtf8 removes the character from the front of text, which is what ends the loop.
    const auto c = text::TakeUtf8(text);
    if (!c) throw SourceError(line.number, "invalid UTF-8");
    // Cells past the 80th are counted but not stored, so the message can give the true width and
    // no write spills into the next row. Row 1, column 2 goes to byte (80 + 2) * 2 = 164.
    if (column < kColumns) image[(row * kColumns + column) * 2] = CodeOf(*c, line.number);
    ++column;
  }
  if (column != kColumns) {
    throw SourceError(line.number, "character row has " + std::to_string(column) +
                                       " cells between the '|' marks, expected 80");
  }
}

// Upper case only, unlike HexDigit in the font parser: 'a' is a fault here.
int ColourDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Foreground digits are the attribute's low nibble; background digits its high
// nibble (0-7 the background, 8-F that background with the blink bit).
void ParseColourRow(const SourceLine& line, int row, Block block, ScreenBytes& image) {
  // Once this passes, each column index below is within the line.
  if (line.text.size() != kColumns) {
    throw SourceError(
        line.number, "colour row has " + std::to_string(line.text.size()) + " digits, expected 80");
  }
  for (int column = 0; column < kColumns; ++column) {
    const int digit = ColourDigit(line.text[column]);
    if (digit < 0) {
      throw SourceError(line.number, "'" + std::string(1, line.text[column]) + "' in column " +
                                         std::to_string(column + 1) +
                                         " is not a colour digit (0-9, A-F)");
    }
    std::uint8_t& attribute = image[(row * kColumns + column) * 2 + 1];
    // Each block replaces its own nibble and keeps the other: foreground 7 gives 07h, then
    // background digit 9 makes it 97h, background 1 with blink.
    attribute = block == Block::kForeground
                    ? static_cast<std::uint8_t>((attribute & 0xF0) | digit)
                    : static_cast<std::uint8_t>((attribute & 0x0F) | (digit << 4));
  }
}

}  // namespace

ScreenBytes ParseScreenSource(std::string_view text) {
  ScreenBytes image{};
  const auto lines = SplitLines(text);
  int block = -1;  // index into kBlocks of the block being read
  int row = 0;
  // Captures block by reference, so it names the block current at the call; block must no longer
  // be -1 by then.
  const auto block_name = [&] { return std::string(HeaderOf(kBlocks[block])); };
  for (const SourceLine& line : lines) {
    // Skipped lines do not count as rows, so they may also stand inside a block. No valid row is
    // lost: it starts with '|' or a digit.
    if (line.text.empty() || line.text.front() == '#') continue;
    if (line.text.front() == '[') {
      // A block's row count is checked when the next header arrives; before the first header there
      // is nothing to check.
      if (block >= 0 && row < kRows) {
        throw SourceError(line.number,
                          block_name() + " has " + std::to_string(row) + " rows, expected 25");
      }
      if (block + 1 == kBlockCount) {
        throw SourceError(line.number, "text after the [background] block");
      }
      // Moves on before comparing, so the message names the block that was due: [background]
      // straight after the characters gives "expected [foreground]".
      ++block, row = 0;
      if (line.text != HeaderOf(kBlocks[block])) {
        throw SourceError(line.number, "expected " + block_name());
      }
      continue;
    }
    if (block < 0) throw SourceError(line.number, "expected [characters]");
    if (row == kRows) {
      throw SourceError(line.number, block_name() + " has more than 25 rows");
    }
    if (kBlocks[block] == Block::kCharacters) {
      ParseCharacterRow(line, row, image);
    } else {
      ParseColourRow(line, row, kBlocks[block], image);
    }
    ++row;
  }
  const int last = lines.empty() ? 1 : lines.back().number;
  // Comes before the row check because block may still be -1, which block_name cannot take; a
  // source with no header reports [characters] missing.
  if (block + 1 < kBlockCount) {
    throw SourceError(last, "missing " + std::string(HeaderOf(kBlocks[block + 1])));
  }
  // Only [background] can be short here, since the earlier blocks were checked at the header that
  // followed them.
  if (row < kRows) {
    throw SourceError(last, block_name() + " has " + std::to_string(row) + " rows, expected 25");
  }
  return image;
}

}  // namespace resource_compiler
