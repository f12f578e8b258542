#include "hq/server/http.h"

#include <nlohmann/json.hpp>

namespace hq {

std::string Request::Find(const std::map<std::string, std::string>& values,
                          const std::string& name) {
  const auto found = values.find(name);
  return found == values.end() ? std::string() : found->second;
}

Response JsonError(int status, const std::string& message) {
  // Bytes in the message that are not UTF-8 are replaced, where a strict dump would throw.
  return {status,
          "application/json",
          nlohmann::json{{"error", message}}.dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace) +
              "\n",
          {}};
}

Response Redirect(const std::string& location) {
  return {303, "text/plain; charset=utf-8", "", {{"Location", location}}};
}

Response HtmlResponse(int status, std::string page) {
  return {status, "text/html; charset=utf-8", std::move(page), {}};
}

}  // namespace hq
