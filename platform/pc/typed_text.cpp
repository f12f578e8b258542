/*
 * Decodes UTF-8 one character at a time into code page 437 keys.
 */
#include "platform/pc/typed_text.h"

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace pc {

std::vector<Key> TypedText(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty()) {
    const auto c = text::TakeUtf8(utf8);
    // TakeUtf8 has to shorten the view even when it yields nothing, or this loop would not end.
    if (!c) continue;
    if (const auto code = text::UnicodeToCp437(*c)) keys.push_back(TypedKey(*code));
  }
  return keys;
}

}  // namespace pc
