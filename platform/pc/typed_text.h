#pragma once

#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace pc {

// The keys that type a text of the host (UTF-8, as a window's or a page's
// text input gives it): each character's code page 437 code with the scan
// code of its key (TypedKey). Characters the code page lacks, and malformed
// sequences, type nothing.
std::vector<Key> TypedText(std::string_view utf8);

}  // namespace pc
