#include "hq/testing/files_holding.h"

#include <fstream>
#include <iterator>

namespace hq::testing {

std::vector<std::string> FilesHolding(const std::filesystem::path& folder,
                                      const std::string& text) {
  std::vector<std::string> holding;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.find(text) != std::string::npos) holding.push_back(entry.path().filename().string());
  }
  return holding;
}

}  // namespace hq::testing
