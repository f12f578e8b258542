/*
 * Gives handlers lookups into a request's maps, where a missing name reads as an empty string, and
 * builds the two stock answers, an error in JSON and a redirect.
 */
#include "hq/server/http.h"

#include <nlohmann/json.hpp>

namespace hq {

std::string Request::Header(const std::string& lowerCaseName) const {
  const auto found = headers.find(lowerCaseName);
  return found == headers.end() ? std::string() : found->second;
}

std::string Request::Query(const std::string& name) const {
  const auto found = query.find(name);
  return found == query.end() ? std::string() : found->second;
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

}  // namespace hq
