#pragma once

#include <bitset>
#include <string>
#include <string_view>

// The single-line field editor every answer is typed through, with its
// three process-wide settings.

// On: the field is drawn light grey on black, and the colours are left at
// white on black after each redraw.
extern bool& FieldColours;
// On: every key code read (not the scan code after a 0) is folded a-z to A-Z.
extern bool& FieldUpperCase;
// The codes typed into the field; space also decides whether cursor-right
// may extend the text. Put back to the default after every GetField.
extern std::bitset<256>& FieldCharset;

// Codes 32-125, the set FieldCharset holds between calls.
std::bitset<256> DefaultFieldCharset();

// Edits a field of `maxLength` cells (1-255) starting at the cursor and
// returns its text without trailing blanks; Escape, or a field left empty,
// gives back `defaultText`. `escaped` tells whether the field ended with
// Escape.
std::string GetField(std::string_view defaultText, int maxLength, bool& escaped);

// Blanks appended up to `width`, then cut to exactly `width`.
std::string PadRight(std::string_view text, int width);
// Trailing blanks removed; leading ones stay.
std::string TrimRight(std::string_view text);
