/*
 * Builds the key list through chained calls. At and After set a moment for one key, Gap a spacing
 * that lasts, and Push combines them into the key's time.
 */
#include "platform/headless/timeline.h"

#include "platform/pc/keyboard.h"

namespace headless {

using pc::timing::kMillisecond;

Timeline& Timeline::At(std::uint64_t milliseconds) {
  next_ = milliseconds * kMillisecond;
  return *this;
}

Timeline& Timeline::After(std::uint64_t milliseconds) {
  // Counts from 0 when there is no key yet; the gap is not added.
  next_ = (keys_.empty() ? 0 : keys_.back().at) + milliseconds * kMillisecond;
  return *this;
}

Timeline& Timeline::Gap(std::uint64_t milliseconds) {
  gap_ = milliseconds * kMillisecond;
  return *this;
}

Timeline& Timeline::Key(std::uint8_t character) {
  Push({.kind = TimedKey::Kind::Key,
        .character = character,
        .scanCode = pc::TypedKey(character).scanCode});
  return *this;
}

Timeline& Timeline::Text(std::string_view text) {
  for (const char c : text) Key(static_cast<std::uint8_t>(c));
  return *this;
}

Timeline& Timeline::Extended(std::uint8_t scanCode) {
  Push({.kind = TimedKey::Kind::Key, .character = 0, .scanCode = scanCode});
  return *this;
}

Timeline& Timeline::CtrlBreak() {
  Push({.kind = TimedKey::Kind::CtrlBreak});
  return *this;
}

void Timeline::Push(TimedKey key) {
  // A set moment replaces the gap and is used up by this key. Keys stay in call order, even if a
  // moment is earlier than the last.
  key.at = next_.value_or(keys_.empty() ? 0 : keys_.back().at + gap_);
  next_.reset();
  keys_.push_back(key);
}

}  // namespace headless
