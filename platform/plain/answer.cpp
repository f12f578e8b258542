/*
 * Turns a line typed in UTF-8 into the code page 437 text a field accepts, and such text into key
 * presses that end with Enter.
 */
#include "platform/plain/answer.h"

#include <bitset>
#include <optional>

#include "entry/field.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace plain {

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

std::vector<pc::Key> KeysOf(std::string_view text) {
  std::vector<pc::Key> keys;
  for (const char c : text) keys.push_back(pc::TypedKey(static_cast<std::uint8_t>(c)));
  keys.push_back(pc::TypedKey('\r'));
  return keys;
}

}  // namespace plain
