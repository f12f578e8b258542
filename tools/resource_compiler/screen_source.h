#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace resource_compiler {

using ScreenBytes = std::array<std::uint8_t, 4000>;

// Stand-ins in the characters block for the two codes that would otherwise
// look like a space: code 00h and code FFh (the no-break space).
inline constexpr char32_t kCode00StandIn = U'\u2400';  // ␀
inline constexpr char32_t kCodeFFStandIn = U'\u2423';  // ␣

// Compiles a screen source (format described in main.cpp) into a text-mode
// image of 25 rows of 80 cells, character then attribute. Throws SourceError.
ScreenBytes ParseScreenSource(std::string_view text);

}  // namespace resource_compiler
