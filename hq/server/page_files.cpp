#include "hq/server/page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "hq/server/routes.h"

namespace hq {
namespace {

std::string TypeOf(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".js" || extension == ".mjs") return "text/javascript; charset=utf-8";
  if (extension == ".wasm") return "application/wasm";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".json") return "application/json";
  return "application/octet-stream";
}

// The bytes of a regular file opened at `path`, never through a link in its
// last part (the folder's own path is the operator's); nothing for a link,
// a folder, a device or a pipe, whatever the name was when listed.
std::optional<std::string> RegularFileBytes(const std::filesystem::path& path) {
  const int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    bytes.emplace();
    char buffer[65536];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) != 0;) {
      if (got < 0) {
        bytes.reset();
        break;
      }
      bytes->append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(file);
  return bytes;
}

}  // namespace

PageFiles::PageFiles(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // A link is not listed, whatever it points at.
    if (entry.symlink_status().type() == std::filesystem::file_type::regular)
      files_["/" + entry.path().filename().string()] = entry.path();
  }
  if (!files_.contains("/index.html"))
    throw std::runtime_error(folder.string() + ": no index.html to serve");
  files_["/"] = files_["/index.html"];
}

std::optional<Response> PageFiles::Serve(const std::string& path) const {
  const auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  auto bytes = RegularFileBytes(found->second);
  if (!bytes) return std::nullopt;
  return Response{200, TypeOf(found->second), std::move(*bytes), {{"Cache-Control", "no-cache"}}};
}

Response PageFile(const Call& call) {
  auto file = call.page.Serve(call.request.path);
  return file ? std::move(*file) : Response{404, "text/plain; charset=utf-8", "Not found\n", {}};
}

}  // namespace hq
