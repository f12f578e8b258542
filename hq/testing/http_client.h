#pragma once

#include <map>
#include <string>
#include <vector>

namespace hq::testing {

struct HttpAnswer {
  long status = 0;
  std::map<std::string, std::string> headers;  // by lower-case name; Set-Cookie the last
  std::string body;
  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
};

// One request by libcurl, redirects not followed; status 0 when no answer
// came within the timeout.
HttpAnswer Http(const std::string& method, const std::string& url,
                const std::vector<std::string>& headers = {}, const std::string& body = "",
                long timeoutSeconds = 60);

// Logs in as a browser does at the headquarters `base`: the login form
// fetched for its pre-session cookie and token, then posted with
// `fields` (URL-encoded name and password). `headers` go with both.
HttpAnswer PostLogin(const std::string& base, const std::vector<std::string>& headers,
                     const std::string& fields);

// A multipart/form-data part.
struct Part {
  std::string name;
  std::string fileName;  // empty: a field without a file
  std::string bytes;
};
// The body and its Content-Type header.
std::pair<std::string, std::string> MultipartBody(const std::vector<Part>& parts);

}  // namespace hq::testing
