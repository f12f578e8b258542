#include "platform/pc/typed_text.h"

#include "platform/pc/cp437.h"
#include "platform/pc/utf8.h"

namespace pc {

std::vector<Key> TypedText(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty()) {
    const auto c = TakeUtf8(utf8);
    if (!c) continue;
    if (const auto code = UnicodeToCp437(*c)) keys.push_back(TypedKey(*code));
  }
  return keys;
}

}  // namespace pc
