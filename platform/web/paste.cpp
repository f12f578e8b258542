#include "platform/web/paste.h"

#include "platform/pc/typed_text.h"

namespace web {

namespace {

// Codes 00h-1Fh and 7Fh show pictures, but typed they are controls.
bool Printable(const pc::Key& key) {
  return key.character >= 0x20 && key.character != 0x7F;
}

}  // namespace

void Paste::Add(std::string_view utf8) {
  for (const pc::Key key : pc::TypedText(utf8)) {
    if (Printable(key)) keys_.push_back(key);
  }
}

std::optional<pc::Key> Paste::Next(bool keysPending) {
  if (keysPending || keys_.empty()) return std::nullopt;
  const pc::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace web
