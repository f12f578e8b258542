#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace plain {

// A typed line as a field takes it.
struct Answer {
  std::string text;     // code page 437: the characters the line editor takes, cut
                        // to the field's room, without trailing blanks
  std::string leftOut;  // UTF-8: the characters it does not take, in order
  bool cut = false;     // the line was longer than the room
};

// A typed line without the keys that are no text: the escape sequences of
// arrow and function keys (ESC [ ... and ESC O x) and other control bytes
// are dropped; a lone Escape ends the line there, as it ends a field on the
// screen.
struct TypedLine {
  std::string text;          // UTF-8, before any lone Escape
  bool keysDropped = false;  // an arrow's or a function key's sequence was in it
  bool escaped = false;      // a lone Escape ended it
};
TypedLine WithoutControls(std::string_view line);

// `typed` (UTF-8) for a field of `room` characters.
Answer TakeAnswer(std::string_view typed, int room);

// The keys that type `text` (code page 437) and then `end` (Enter, or
// Escape for a field left as it was).
std::vector<pc::Key> KeysOf(std::string_view text, std::uint8_t end = '\r');

}  // namespace plain
