#pragma once

#include <string_view>
#include <vector>

namespace resource_compiler {

struct SourceLine {
  int number;  // 1-based
  std::string_view text;
};

// Splits a text source into lines, accepting LF and CR LF line ends.
std::vector<SourceLine> SplitLines(std::string_view text);

}  // namespace resource_compiler
