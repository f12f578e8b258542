#include "hq/server/page_files.h"

#include <fstream>
#include <iterator>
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

}  // namespace

PageFiles::PageFiles(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files_["/" + entry.path().filename().string()] = entry.path();
  }
  if (!files_.contains("/index.html"))
    throw std::runtime_error(folder.string() + ": no index.html to serve");
  files_["/"] = files_["/index.html"];
}

std::optional<Response> PageFiles::Serve(const std::string& path) const {
  const auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  std::ifstream in(found->second, std::ios::binary);
  if (!in) return std::nullopt;
  return Response{200,
                  TypeOf(found->second),
                  std::string(std::istreambuf_iterator<char>(in), {}),
                  {{"Cache-Control", "no-cache"}}};
}

Response PageFile(const Call& call) {
  auto file = call.page.Serve(call.request.path);
  return file ? std::move(*file) : Response{404, "text/plain; charset=utf-8", "Not found\n", {}};
}

}  // namespace hq
