#include "hq/program/visible_text.h"

#include <cstdio>

#include "platform/text/utf8.h"

namespace hq {

std::string VisibleText(std::string_view text) {
  std::string shown;
  char escape[8];
  while (!text.empty()) {
    const std::string_view before = text;
    const auto character = text::TakeUtf8(text);
    const std::string_view bytes = before.substr(0, before.size() - text.size());
    if (!character) {
      for (const char byte : bytes) {
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(byte));
        shown += escape;
      }
    } else if (*character < 0x20 || *character == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(*character));
      shown += escape;
    } else if (*character >= 0x80 && *character <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(*character));
      shown += escape;
    } else {
      shown += bytes;
    }
  }
  return shown;
}

}  // namespace hq
