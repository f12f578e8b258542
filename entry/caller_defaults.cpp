#include "entry/caller_defaults.h"

#include <variant>

#include "entry/entry_state.h"
#include "entry/field.h"

void OfferCallerDefaults(std::string_view realName, std::string_view handle) {
  Entry.callerRealName = realName;
  Entry.callerHandle = handle;
}

std::string FieldDefault(const Question& question) {
  const std::string* offered = nullptr;
  if (question.slot == RecordSlot(&ApplicationRecord::RealName)) offered = &Entry.callerRealName;
  if (question.slot == RecordSlot(&ApplicationRecord::Handle)) offered = &Entry.callerHandle;
  if (offered == nullptr) return {};
  // A board's text may hold codes the field would never take from the
  // keyboard; those are left out, so that what is shown is what is kept.
  const std::bitset<256> accepted = DefaultFieldCharset();
  std::string text;
  for (const char c : *offered) {
    if (accepted.test(static_cast<unsigned char>(c))) text += c;
  }
  return TrimRight(text.substr(0, static_cast<std::size_t>(question.width)));
}
