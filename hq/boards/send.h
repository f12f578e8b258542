#pragma once

#include <string>

namespace hq {

struct Delivery {
  long status = 0;   // the HTTP status, 0 when nothing was answered
  std::string body;  // the answer, or why there was none
};

// Sends one report's bytes to the headquarters at `url` (its intake,
// /api/applications, is added when the URL names only the server) with the
// node token.
Delivery SendReport(const std::string& url, const std::string& token, const std::string& report);

}  // namespace hq
