#include "hq/server/headquarters.h"

#include <future>

namespace hq {

Headquarters::Headquarters(Store& store, ServerSettings settings)
    : store_(store), settings_(std::move(settings)), rate_(settings_.rate), login_(store) {
  if (!settings_.page.empty()) page_ = PageFiles(settings_.page);
}

std::size_t Headquarters::MaxBody(const std::string& path) const {
  return path == "/api/applications" ? MaxBodyBytes(settings_.limits) : 64 * 1024;
}

void Headquarters::Handle(const Request& request, Reply reply) {
  auto replySniffless = [reply = std::move(reply)](Response response) {
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    reply(std::move(response));
  };
  if (request.path == "/api/applications" && request.method == "POST")
    Intake(request, std::move(replySniffless));
  else
    replySniffless(Route(request));
}

Response Headquarters::Handle(const Request& request) {
  std::promise<Response> answered;
  auto response = answered.get_future();
  Handle(request, [&answered](Response given) { answered.set_value(std::move(given)); });
  return response.get();
}

Response Headquarters::Route(const Request& request) {
  Response response;
  if (request.path == "/api/applications") {
    response = JsonError(405, "send with POST");
  } else if (request.path == "/api/hq" || request.path == "/hq.json") {
    // The page's own hq.json says that no headquarters serves it; here the
    // headquarters answers in its place.
    response = request.method == "GET" || request.method == "HEAD" ? Status()
                                                                   : JsonError(405, "ask with GET");
  } else if (request.path == "/council" || request.path.starts_with("/council/")) {
    response = Council(request);
  } else if (auto page = page_.Serve(request.path);
             page && (request.method == "GET" || request.method == "HEAD")) {
    response = std::move(*page);
  } else {
    response = {404, "text/plain; charset=utf-8", "Not found\n", {}};
  }
  return response;
}

}  // namespace hq
