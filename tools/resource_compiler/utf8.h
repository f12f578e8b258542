#pragma once

#include <optional>
#include <string_view>

namespace resource_compiler {

// Decodes the next UTF-8 sequence of `text` and drops it from the front;
// nothing on a malformed, overlong or surrogate sequence.
std::optional<char32_t> TakeUtf8(std::string_view& text);

}  // namespace resource_compiler
