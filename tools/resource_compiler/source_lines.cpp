/*
 * Cuts text at each LF into lines numbered from 1, as views into the caller's buffer, which must
 * outlive them.
 */
#include "tools/resource_compiler/source_lines.h"

namespace resource_compiler {

std::vector<SourceLine> SplitLines(std::string_view text) {
  std::vector<SourceLine> lines;
  int number = 1;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    if (end == std::string_view::npos) break;
    // A final LF leaves nothing, so no empty line follows.
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace resource_compiler
