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

// `typed` (UTF-8) for a field of `room` characters.
Answer TakeAnswer(std::string_view typed, int room);

// The keys that type `text` (code page 437) and then Enter.
std::vector<pc::Key> KeysOf(std::string_view text);

}  // namespace plain
