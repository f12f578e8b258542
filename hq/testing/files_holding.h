#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hq::testing {

// The files under `folder` (the database, its write-ahead log and shared
// memory, any other) whose bytes hold `text` anywhere, read whole.
std::vector<std::string> FilesHolding(const std::filesystem::path& folder, const std::string& text);

}  // namespace hq::testing
