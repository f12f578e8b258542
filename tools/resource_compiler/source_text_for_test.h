#pragma once

#include <string>
#include <vector>

namespace resource_compiler {

// Joins test source lines with LF line ends.
inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

}  // namespace resource_compiler
