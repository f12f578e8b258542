#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/charset.h"

namespace terminal {

// The UTF-8 of the Unicode character that shows code page 437 code `code`
// as the adapter draws it, pictures of 01h-1Fh and 7Fh included; codes 0
// and FFh are blanks.
std::string_view GlyphUtf8(std::uint8_t code);

// The byte that shows code `code` on a terminal of code page 437 itself.
// The codes such a terminal (a BBS client) takes for controls (bell,
// backspace, tab, line feed, form feed, carriage return, escape, delete)
// are shown as a small square; codes 0 and FFh are blanks.
char GlyphCp437(std::uint8_t code);

// Appends the glyph of `code` for a terminal of `charset`.
void AppendGlyph(std::uint8_t code, Charset charset, std::string& out);

}  // namespace terminal
