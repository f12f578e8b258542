#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace resource_compiler {

using FontBytes = std::array<std::uint8_t, 4096>;

// Compiles an 8x16 font source (format described in main.cpp) into 256
// glyphs of 16 row bytes, bit 7 the leftmost dot. Throws SourceError.
FontBytes ParseFontSource(std::string_view text);

}  // namespace resource_compiler
