#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace terminal {

// What the terminal's bytes are: UTF-8, or code page 437 itself (a Linux
// console with a code page 437 font, a BBS client).
enum class Charset : std::uint8_t { Utf8, Cp437 };

// "utf8" or "cp437", as --charset takes them.
inline std::optional<Charset> ParseCharset(std::string_view name) {
  if (name == "utf8") return Charset::Utf8;
  if (name == "cp437") return Charset::Cp437;
  return std::nullopt;
}

}  // namespace terminal
