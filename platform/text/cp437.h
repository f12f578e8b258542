#pragma once

#include <cstdint>
#include <optional>

// Code page 437, the character set of the adapter's character generator,
// including the pictures it draws for codes 01h-1Fh and 7Fh.
namespace text {

char32_t Cp437ToUnicode(std::uint8_t code);
// The code that shows `c`, if code page 437 has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

}  // namespace text
