#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hq {

// A request as the headquarters' handlers see it, whole and already
// parsed by the transport: the query, the cookies, the fields of a form
// sent URL-encoded, and the two headers a handler reads.
struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> cookies;
  std::map<std::string, std::string>
      form;  // application/x-www-form-urlencoded; a field sent twice keeps its first value
  std::string contentType;
  std::string authorization;
  std::string body;
  std::string address;   // the client's, or the one the trusted proxy forwards
  bool overTls = false;  // as the trusted proxy says

  std::string Query(const std::string& name) const { return Find(query, name); }
  std::string Cookie(const std::string& name) const { return Find(cookies, name); }
  std::string Field(const std::string& name) const { return Find(form, name); }

 private:
  static std::string Find(const std::map<std::string, std::string>& values,
                          const std::string& name);
};

struct Response {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Given a request's answer, perhaps later and on another thread.
using Reply = std::function<void(Response)>;

// {"error": message}
Response JsonError(int status, const std::string& message);
Response Redirect(const std::string& location);
Response HtmlResponse(int status, std::string page);

}  // namespace hq
