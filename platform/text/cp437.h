#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code page 437, the character set of the adapter's character generator,
// including the pictures it draws for codes 01h-1Fh and 7Fh.
namespace text {

char32_t Cp437ToUnicode(std::uint8_t code);
// The code that shows `c`, if code page 437 has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

// The UTF-8 of a text file written in code page 437. Its control codes
// (00h-1Fh and 7Fh: line ends, tabs) stay the control characters a file
// means by them, not the pictures the adapter draws for them.
std::string FileTextToUtf8(std::string_view cp437);

}  // namespace text
