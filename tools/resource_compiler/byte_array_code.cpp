#include "tools/resource_compiler/byte_array_code.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace resource_compiler {
namespace {

bool IsIdentifier(std::string_view name) {
  const auto is_start = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (name.empty() || !is_start(name.front())) return false;
  for (const char c : name) {
    if (!is_start(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::vector<std::string_view> SplitQualifiedName(std::string_view name) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto separator = name.find("::");
    parts.push_back(name.substr(0, separator));
    if (!IsIdentifier(parts.back())) {
      throw std::invalid_argument("not a C++ variable name: " + std::string(name));
    }
    if (separator == std::string_view::npos) return parts;
    name.remove_prefix(separator + 2);
  }
}

}  // namespace

std::string ByteArrayCode(std::string_view qualified_name, std::span<const std::uint8_t> bytes,
                          std::string_view source_path) {
  const auto parts = SplitQualifiedName(qualified_name);
  const std::string type = "const std::array<std::uint8_t, " + std::to_string(bytes.size()) + ">";
  const std::string name(parts.back());

  std::string code = "// Generated from " + std::string(source_path) + "; do not edit.\n";
  code += "#include <array>\n#include <cstdint>\n\n";
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    code += "namespace " + std::string(parts[i]) + " {\n";
  }
  code += "extern " + type + " " + name + ";\n";
  code += type + " " + name + " = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    code += i % 16 == 0 ? "\n    " : " ";
    code += hex;
  }
  code += "\n};\n";
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) code += "}\n";
  return code;
}

}  // namespace resource_compiler
