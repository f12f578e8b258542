#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "hq/server/http.h"

namespace hq {

// The applicant's page, a build folder served at /. The folder's regular
// files are listed once at start; a request names one of them or nothing,
// so no name from a request reaches a path. A file is served only while it
// is a regular file when opened, never through a link: one planted before
// the start is not listed, one put in a listed file's place is not opened.
class PageFiles {
 public:
  PageFiles() = default;
  explicit PageFiles(const std::filesystem::path& folder);
  bool empty() const { return files_.empty(); }
  bool Has(std::string_view path) const { return files_.find(path) != files_.end(); }
  std::optional<Response> Serve(const std::string& path) const;

 private:
  std::map<std::string, std::filesystem::path, std::less<>> files_;
};

}  // namespace hq
