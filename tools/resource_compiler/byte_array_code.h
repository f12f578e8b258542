#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace resource_compiler {

// C++ source defining `const std::array<std::uint8_t, N> <name>` with external
// linkage; a qualified name (pc::kRomFont) places the variable in its
// namespaces. Throws std::invalid_argument on a name that is not an identifier
// path.
std::string ByteArrayCode(std::string_view qualified_name, std::span<const std::uint8_t> bytes,
                          std::string_view source_path);

}  // namespace resource_compiler
