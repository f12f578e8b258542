#include "platform/plain/answer.h"

#include <bitset>
#include <optional>

#include "entry/field.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace plain {

TypedLine WithoutControls(std::string_view line) {
  constexpr char kEscape = '\x1b';
  TypedLine typed;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == kEscape && at + 1 < line.size() && line[at + 1] == '[') {
      // A control sequence: parameters and intermediates up to its final byte.
      at += 2;
      while (at < line.size() && (line[at] < 0x40 || line[at] > 0x7E)) ++at;
      typed.keysDropped = true;
    } else if (byte == kEscape && at + 2 < line.size() && line[at + 1] == 'O') {
      at += 2;
      typed.keysDropped = true;
    } else if (byte == kEscape) {
      typed.escaped = true;
      break;
    } else if (byte >= 0x20 && byte != 0x7F) {
      typed.text += line[at];
    }
  }
  return typed;
}

Answer TakeAnswer(std::string_view typed, int room) {
  const std::bitset<256> taken = DefaultFieldCharset();
  Answer answer;
  while (!typed.empty()) {
    const std::optional<char32_t> c = text::TakeUtf8(typed);
    // Relies on TakeUtf8 shortening typed even when it gives none; such bytes reach neither text
    // nor leftOut.
    if (!c) continue;
    const std::optional<std::uint8_t> code = text::UnicodeToCp437(*c);
    if (code && taken[*code]) {
      answer.text += static_cast<char>(*code);
    } else {
      text::AppendUtf8(*c, answer.leftOut);
    }
  }
  // Measured before trailing blanks go: "AB  " in a room of 2 counts as cut.
  if (answer.text.size() > static_cast<std::size_t>(room)) {
    answer.text.resize(static_cast<std::size_t>(room));
    answer.cut = true;
  }
  while (answer.text.ends_with(' ')) answer.text.pop_back();
  return answer;
}

std::vector<pc::Key> KeysOf(std::string_view text, std::uint8_t end) {
  std::vector<pc::Key> keys;
  for (const char c : text) keys.push_back(pc::TypedKey(static_cast<std::uint8_t>(c)));
  keys.push_back(pc::TypedKey(end));
  return keys;
}

}  // namespace plain
