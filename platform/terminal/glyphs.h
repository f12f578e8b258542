#pragma once

#include <cstdint>
#include <string_view>

namespace terminal {

// The UTF-8 of the Unicode character that shows code page 437 code `code`
// as the adapter draws it, pictures of 01h-1Fh and 7Fh included; codes 0
// and FFh are blanks.
std::string_view GlyphUtf8(std::uint8_t code);

}  // namespace terminal
