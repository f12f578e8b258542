#pragma once

#include <string>
#include <string_view>

#include "hq/server/http.h"

namespace hq::testing {

// A request as the transport hands it over, for a test to fill in.
inline Request Ask(std::string method, std::string path) {
  Request request;
  request.method = std::move(method);
  request.path = std::move(path);
  return request;
}

// The value of a response's header, empty for none.
inline std::string HeaderOf(const Response& response, std::string_view name) {
  for (const auto& [key, value] : response.headers)
    if (key == name) return value;
  return "";
}

}  // namespace hq::testing
