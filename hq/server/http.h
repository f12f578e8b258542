#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hq {

// A request as the headquarters' handlers see it, whole.
struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // by lower-case name
  std::string body;
  std::string address;   // the client's, or the one the trusted proxy forwards
  bool overTls = false;  // as the trusted proxy says

  std::string Header(const std::string& lowerCaseName) const;
  std::string Query(const std::string& name) const;
};

struct Response {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// {"error": message}
Response JsonError(int status, const std::string& message);
Response Redirect(const std::string& location);

}  // namespace hq
