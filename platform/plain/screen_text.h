#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/frame.h"

namespace plain {

// The words of columns `from` to `to` (1-based, inclusive) of a row (1-based)
// of `frame`, in UTF-8: the shade, block and box characters the screens are
// drawn with left out, each run of blanks made one, none at either end. What
// a reader is to be read, without the picture around it.
std::string RowWords(const pc::Frame& frame, int row, int from = 1, int to = pc::kColumns);

// The same for a code page 437 text.
std::string Words(std::string_view cp437);

// `words` (UTF-8) as they are to be spoken: a word spelt in mixed case as a
// style ("ARTiST", "kESTRiON") in lower case, capitalised where it begins
// with a capital, and the words in capitals beside one capitalised too, so
// that a screen reader says "Apply For Artist Division" and "kestrion"
// rather than letters.
std::string Spoken(std::string_view words);

// The code page 437 character at (column, row), both 1-based.
std::uint8_t CharacterAt(const pc::Frame& frame, int column, int row);

}  // namespace plain
