#include "hq/server/request_framing.h"

#include <strings.h>

namespace hq {
namespace {

bool Named(const std::string& name, const char* wanted) {
  return ::strcasecmp(name.c_str(), wanted) == 0;
}

Response Refused(int status, const std::string& message) {
  Response response = JsonError(status, message);
  response.headers.emplace_back("Connection", "close");
  return response;
}

}  // namespace

std::optional<Response> FramingRefusal(
    const std::string& version, const std::vector<std::pair<std::string, std::string>>& headers) {
  int lengths = 0;
  int encodings = 0;
  int hosts = 0;
  std::string encoding;
  for (const auto& [name, value] : headers) {
    if (Named(name, "content-length")) ++lengths;
    if (Named(name, "host")) ++hosts;
    if (Named(name, "transfer-encoding")) {
      ++encodings;
      encoding = value;
    }
  }
  if (lengths > 1) return Refused(400, "more than one Content-Length");
  if (encodings > 1) return Refused(400, "more than one Transfer-Encoding");
  if (encodings && lengths) return Refused(400, "Content-Length beside Transfer-Encoding");
  if (encodings && ::strcasecmp(encoding.c_str(), "chunked") != 0)
    return Refused(501, "no Transfer-Encoding but chunked is taken");
  if (version != "HTTP/1.0" && hosts != 1) return Refused(400, "not one Host header");
  return std::nullopt;
}

}  // namespace hq
