#include "hq/server/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "hq/log/log.h"
#include "hq/server/request_framing.h"

namespace hq {
namespace {

using Clock = std::chrono::steady_clock;

// A request's answer, which may come later on another thread (an
// application waits for its commit): the connection is suspended
// meanwhile, holding no thread, and resumed once the answer is here.
struct Deferred {
  std::mutex mutex;
  std::optional<Response> response;
  bool suspended = false;
};

// The least an answer is to move, over a request timeout, not to be cut.
constexpr std::uint64_t kLeastBytesPerSecond = 1024;

// One request being received.
struct Exchange {
  explicit Exchange(BodyBudget& budget) : bodies(budget) {}
  ~Exchange() { bodies.Give(taken); }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Takes room for the body to hold `bytes` in all.
  bool Hold(std::size_t bytes) {
    if (bytes <= taken) return true;
    if (!bodies.Take(bytes - taken)) return false;
    taken = bytes;
    return true;
  }

  BodyBudget& bodies;
  std::size_t taken = 0;  // of the budget, for the body
  // The body could not be held, as others held the budget: the rest is
  // read and dropped, and 503 is sent at its end.
  bool overBudget = false;
  std::string body;
  std::size_t limit = 0;
  // A body without a length that grew over the limit: the rest is read and
  // dropped, and the refusal sent at its end, as libmicrohttpd answers only
  // then (the request timeout bounds how long that takes).
  bool tooLarge = false;
  Clock::time_point started = Clock::now();
  std::shared_ptr<Deferred> deferred;  // once handed to the headquarters
  // For the log of a failure: what was asked, by whom, and what went wrong
  // where the answer does not tell it.
  std::string method;
  std::string path;
  std::string address;
  std::string why;
};

// emplace keeps the first value of an argument given twice, and an argument with no value, as in
// ?a, is kept as empty.
MHD_Result Collect(void* into, MHD_ValueKind, const char* key, const char* value) {
  auto& values = *static_cast<std::map<std::string, std::string>*>(into);
  std::string name(key);
  values.emplace(std::move(name), value ? value : "");
  return MHD_YES;
}

// The value of a header sent last, as a proxy appends its own; header
// names compared without case, as HTTP has them.
std::string LastHeader(MHD_Connection* connection, const char* name) {
  struct Wanted {
    const char* name;
    std::string value;
  } last{name, ""};
  MHD_get_connection_values(
      connection, MHD_HEADER_KIND,
      [](void* into, MHD_ValueKind, const char* key, const char* value) {
        auto& wanted = *static_cast<Wanted*>(into);
        if (::strcasecmp(key, wanted.name) == 0) wanted.value = value ? value : "";
        return MHD_YES;
      },
      &last);
  return last.value;
}

std::string HeaderValue(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value ? value : "";
}

// The fields of a URL-encoded form, read by libmicrohttpd's post
// processor: a value may come in pieces; a field sent twice keeps its first.
struct FormReader {
  std::map<std::string, std::string>& fields;
  std::string* filling = nullptr;
};

MHD_Result FormValue(void* into, MHD_ValueKind, const char* key, const char*, const char*,
                     const char*, const char* data, std::uint64_t offset, std::size_t size) {
  auto& reader = *static_cast<FormReader*>(into);
  if (offset == 0) {
    const auto [field, added] = reader.fields.emplace(key, "");
    reader.filling = added ? &field->second : nullptr;
  }
  if (reader.filling) reader.filling->append(data, size);
  return MHD_YES;
}

void ReadForm(MHD_Connection* connection, const std::string& body,
              std::map<std::string, std::string>& fields) {
  const char* type =
      MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
  constexpr std::string_view kForm = MHD_HTTP_POST_ENCODING_FORM_URLENCODED;
  if (!type || ::strncasecmp(type, kForm.data(), kForm.size()) != 0) return;
  FormReader reader{fields};
  MHD_PostProcessor* form = MHD_create_post_processor(connection, 4096, FormValue, &reader);
  if (!form) return;
  MHD_post_process(form, body.data(), body.size());
  MHD_destroy_post_processor(form);
}

MHD_Result CollectEach(void* into, MHD_ValueKind, const char* key, const char* value) {
  static_cast<std::vector<std::pair<std::string, std::string>>*>(into)->emplace_back(
      key, value ? value : "");
  return MHD_YES;
}

// Checked on the headers as received, every one sent twice included,
// before libmicrohttpd reads a body by them.
std::optional<Response> CheckFraming(MHD_Connection* connection, const char* version) {
  std::vector<std::pair<std::string, std::string>> headers;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectEach, &headers);
  return FramingRefusal(version, headers);
}

std::string PeerAddress(MHD_Connection* connection) {
  const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "";
  char host[NI_MAXHOST] = "";
  const socklen_t size =
      info->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  getnameinfo(info->client_addr, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST);
  return host;
}

// The last address of X-Forwarded-For: the one the proxy itself appended.
std::string ForwardedAddress(const std::string& header) {
  const auto comma = header.rfind(',');
  std::string address = header.substr(comma == std::string::npos ? 0 : comma + 1);
  const auto first = address.find_first_not_of(' ');
  const auto last = address.find_last_not_of(' ');
  return first == std::string::npos ? "" : address.substr(first, last - first + 1);
}

Response OverBudget() {
  Response response =
      JsonError(503, "the headquarters is receiving too much at once: send again in a moment");
  response.headers.emplace_back("Retry-After", "5");
  return response;
}

Response TooLarge(std::size_t limit) {
  return JsonError(413, "the request is larger than " + std::to_string(limit) + " bytes");
}

MHD_Result Send(MHD_Connection* connection, const Response& response) {
  // Copied, because the caller's Response is gone by the time the bytes are sent.
  MHD_Response* reply = MHD_create_response_from_buffer(
      response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!reply) return MHD_NO;
  if (!response.contentType.empty())
    MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
  for (const auto& [name, value] : response.headers)
    MHD_add_response_header(reply, name.c_str(), value.c_str());
  const MHD_Result queued = MHD_queue_response(connection, response.status, reply);
  MHD_destroy_response(reply);
  return queued;
}

// The message of an answer {"error": ...}.
std::string ErrorText(const Response& response) {
  if (response.contentType != "application/json") return "";
  const auto json = nlohmann::json::parse(response.body, nullptr, false);
  return json.is_object() && json.contains("error") && json["error"].is_string()
             ? json["error"].get<std::string>()
             : "";
}

// A request the server failed (5xx) is one line of the log; 503, a load
// turned away, is a warning.
void LogFailure(const Exchange& exchange, const Response& response) {
  if (response.status < 500) return;
  log::Write(response.status == 503 ? log::Level::kWarning : log::Level::kError, "request failed",
             {{"status", response.status},
              {"method", exchange.method},
              {"path", exchange.path},
              {"address", exchange.address},
              {"why", exchange.why.empty() ? ErrorText(response) : exchange.why}});
}

// The answer to a request, begun: from here its connection is timed by
// the answer's progress.
MHD_Result Answer(HttpServer& server, MHD_Connection* connection, const Exchange& exchange,
                  const Response& response) {
  LogFailure(exchange, response);
  server.Answering(connection);
  return Send(connection, response);
}

Request ReadRequest(HttpServer& server, MHD_Connection* connection, const char* url,
                    const char* method, Exchange& exchange) {
  Request request;
  request.method = method;
  request.path = url;
  request.body = std::move(exchange.body);
  MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, Collect, &request.query);
  MHD_get_connection_values(connection, MHD_COOKIE_KIND, Collect, &request.cookies);
  ReadForm(connection, request.body, request.form);
  request.contentType = HeaderValue(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
  request.authorization = HeaderValue(connection, MHD_HTTP_HEADER_AUTHORIZATION);
  request.address = PeerAddress(connection);
  const std::string& proxy = server.headquarters().settings().proxy;
  const std::string forwarded = LastHeader(connection, "X-Forwarded-For");
  if (!proxy.empty() && request.address == proxy) {
    request.address = ForwardedAddress(forwarded);
    request.overTls = LastHeader(connection, "X-Forwarded-Proto") == "https";
  } else if (!forwarded.empty()) {
    server.ForwardedByUnnamed(request.address);
  }
  return request;
}

Response Failed(const std::exception& error) {
  if (const auto* store = dynamic_cast<const StoreError*>(&error))
    return store->full() ? JsonError(507, "the headquarters' disk is full: nothing was changed")
                         : JsonError(500, "the store failed");
  return JsonError(500, "the request could not be answered");
}

// Hands a whole request to the headquarters. An answer given at once is
// sent at once; one that comes later resumes the connection, suspended
// until then, and is sent when libmicrohttpd calls again.
MHD_Result Dispatch(HttpServer& server, MHD_Connection* connection, const Request& request,
                    Exchange& exchange) {
  exchange.address = request.address;
  auto deferred = std::make_shared<Deferred>();
  exchange.deferred = deferred;
  try {
    server.headquarters().Handle(request, [&server, connection, deferred](Response response) {
      const std::lock_guard lock(deferred->mutex);
      deferred->response = std::move(response);
      if (deferred->suspended) server.Resume(connection);
    });
  } catch (const std::exception& error) {
    exchange.why = error.what();
    const std::lock_guard lock(deferred->mutex);
    if (!deferred->response) deferred->response = Failed(error);
  }
  {
    const std::lock_guard lock(deferred->mutex);
    if (!deferred->response) {
      deferred->suspended = true;
      server.Suspend(connection);
      return MHD_YES;
    }
  }
  Response response = std::move(*deferred->response);
  if (request.method == "HEAD") response.body.clear();
  return Answer(server, connection, exchange, response);
}

MHD_Result AnswerRequest(void* self, MHD_Connection* connection, const char* url,
                         const char* method, const char* version, const char* upload,
                         size_t* uploadSize, void** context) {
  auto& server = *static_cast<HttpServer*>(self);
  const auto& settings = server.headquarters().settings();
  auto* exchange = static_cast<Exchange*>(*context);
  if (!exchange) {
    exchange = new Exchange(server.bodies());
    *context = exchange;
    exchange->limit = server.headquarters().MaxBody(method, url);
    exchange->method = method;
    exchange->path = url;
    exchange->address = PeerAddress(connection);
    if (auto refused = CheckFraming(connection, version))
      return Answer(server, connection, *exchange, *refused);
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length && std::strtoull(length, nullptr, 10) > exchange->limit)
      return Answer(server, connection, *exchange, TooLarge(exchange->limit));
    if (length && !exchange->Hold(std::strtoull(length, nullptr, 10)))
      return Answer(server, connection, *exchange, OverBudget());
    return MHD_YES;
  }
  if (*uploadSize) {
    if (Clock::now() - exchange->started > std::chrono::seconds(settings.requestTimeout))
      return MHD_NO;
    if (exchange->tooLarge || exchange->body.size() + *uploadSize > exchange->limit) {
      exchange->tooLarge = true;
      exchange->body.clear();
      exchange->body.shrink_to_fit();
      *uploadSize = 0;
      return MHD_YES;
    }
    if (exchange->overBudget || !exchange->Hold(exchange->body.size() + *uploadSize)) {
      exchange->overBudget = true;
      exchange->body.clear();
      exchange->body.shrink_to_fit();
      *uploadSize = 0;
      return MHD_YES;
    }
    exchange->body.append(upload, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  if (exchange->tooLarge) return Answer(server, connection, *exchange, TooLarge(exchange->limit));
  if (exchange->overBudget) return Answer(server, connection, *exchange, OverBudget());
  if (!exchange->deferred)
    return Dispatch(server, connection, ReadRequest(server, connection, url, method, *exchange),
                    *exchange);
  // Resumed: the answer is here.
  Response response = std::move(*exchange->deferred->response);
  if (std::strcmp(method, "HEAD") == 0) response.body.clear();
  return Answer(server, connection, *exchange, response);
}

// Also runs for requests that were broken off, so the exchange is freed there too; a null context
// is harmless to delete.
void Completed(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
  delete static_cast<Exchange*>(*context);
  *context = nullptr;
}

void Notified(void* self, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
  auto& server = *static_cast<HttpServer*>(self);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    server.Opened(connection, info ? info->connect_fd : -1);
  } else {
    server.Closed(connection);
  }
}

void CompletedAndNoted(void* self, MHD_Connection* connection, void** context,
                       MHD_RequestTerminationCode code) {
  Completed(self, connection, context, code);
  static_cast<HttpServer*>(self)->RequestDone(connection);
}

// HOST:PORT or [HOST]:PORT, numeric.
sockaddr_storage ListenAddress(const std::string& listen) {
  // The last colon, so that [::1]:8080 splits into [::1] and 8080; the brackets are taken off
  // below.
  const auto colon = listen.rfind(':');
  if (colon == std::string::npos) throw std::runtime_error(listen + ": not HOST:PORT");
  std::string host = listen.substr(0, colon);
  const std::string port = listen.substr(colon + 1);
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) > 65535)
    throw std::runtime_error(listen + ": the port is not 0 to 65535");
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
    throw std::runtime_error(listen + ": not a numeric address and port");
  sockaddr_storage address{};
  std::memcpy(&address, found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);
  return address;
}

// [::], every address of the host: IPv4's too, as 0.0.0.0 would have them
// (they come as ::ffff:a.b.c.d); a named IPv6 address is that one alone.
bool ListensOnBoth(const sockaddr_storage& address) {
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
  return IN6_IS_ADDR_UNSPECIFIED(&v6.sin6_addr);
}

}  // namespace

HttpServer::HttpServer(Headquarters& headquarters)
    : headquarters_(headquarters), bodies_(headquarters.settings().bodiesInMemory) {
  const ServerSettings& settings = headquarters.settings();
  sockaddr_storage address = ListenAddress(settings.listen);
  unsigned flags =
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO | MHD_USE_ERROR_LOG | MHD_ALLOW_SUSPEND_RESUME;
  if (address.ss_family == AF_INET6)
    flags |= ListensOnBoth(address) ? MHD_USE_DUAL_STACK : MHD_USE_IPv6;
  // Behind a proxy every request comes from its one address: the proxy
  // limits each client.
  const unsigned perAddress =
      settings.proxy.empty() ? settings.perAddress.value_or(PerAddressShare(settings.connections))
                             : 0;
  daemon_ = MHD_start_daemon(
      flags, 0, nullptr, nullptr, AnswerRequest, this, MHD_OPTION_SOCK_ADDR, &address,
      MHD_OPTION_THREAD_POOL_SIZE, settings.threads, MHD_OPTION_CONNECTION_LIMIT,
      settings.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, perAddress,
      MHD_OPTION_CONNECTION_TIMEOUT, settings.idleTimeout, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      static_cast<size_t>(64 * 1024), MHD_OPTION_NOTIFY_COMPLETED, CompletedAndNoted, this,
      MHD_OPTION_NOTIFY_CONNECTION, Notified, this, MHD_OPTION_END);
  if (!daemon_) throw std::runtime_error(settings.listen + ": cannot listen there");
  const auto* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : 0;
  watcher_ = std::thread(&HttpServer::WatchSlowClients, this);
}

HttpServer::~HttpServer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watcher_.join();
  // libmicrohttpd refuses to stop while a connection is suspended: the
  // answers still to come (each commit's) are waited for.
  {
    std::unique_lock lock(suspendedMutex_);
    resumed_.wait(lock, [&] { return suspended_ == 0; });
  }
  MHD_stop_daemon(daemon_);
}

void HttpServer::Suspend(MHD_Connection* connection) {
  {
    const std::lock_guard lock(suspendedMutex_);
    ++suspended_;
  }
  MHD_suspend_connection(connection);
}

void HttpServer::Resume(MHD_Connection* connection) {
  MHD_resume_connection(connection);
  {
    const std::lock_guard lock(suspendedMutex_);
    --suspended_;
  }
  resumed_.notify_all();
}

void HttpServer::Opened(MHD_Connection* connection, int socket) {
  const std::lock_guard lock(mutex_);
  open_.insert_or_assign(connection, Open{socket, ConnectionTimer(BytesOf(socket), Clock::now())});
}

void HttpServer::Closed(MHD_Connection* connection) {
  const std::lock_guard lock(mutex_);
  open_.erase(connection);
}

void HttpServer::ForwardedByUnnamed(const std::string& address) {
  std::call_once(forwardedWarning_, [&] {
    log::Warning("forwarded request from an address not named by --proxy",
                 {{"address", address}, {"proxy", headquarters_.settings().proxy}});
  });
}

void HttpServer::Answering(MHD_Connection* connection) {
  const std::lock_guard lock(mutex_);
  if (const auto found = open_.find(connection); found != open_.end())
    found->second.timer.Answering(BytesOf(found->second.socket), Clock::now());
}

void HttpServer::RequestDone(MHD_Connection* connection) {
  // The next request on the connection has its own time.
  const std::lock_guard lock(mutex_);
  if (const auto found = open_.find(connection); found != open_.end())
    found->second.timer.Answered(BytesOf(found->second.socket), Clock::now());
}

void HttpServer::WatchSlowClients() {
  const ConnectionTimer::Limits limits{
      std::chrono::seconds(headquarters_.settings().requestTimeout), kLeastBytesPerSecond};
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stopping_; })) {
    const auto now = Clock::now();
    for (auto& [connection, open] : open_) {
      // Shut down, not closed: libmicrohttpd sees the end and closes it
      // itself, and the socket cannot be another's meanwhile.
      if (open.socket >= 0 && open.timer.Overdue(BytesOf(open.socket), now, limits)) {
        ::shutdown(open.socket, SHUT_RDWR);
        open.socket = -1;
      }
    }
  }
}

}  // namespace hq
