#include "hq/server/headquarters.h"

#include <future>

#include "hq/council/credentials.h"
#include "hq/council/pages.h"

namespace hq {
namespace {

bool IsRead(std::string_view method) {
  return method == "GET" || method == "HEAD";
}

bool IsCouncil(Access access) {
  return access == Access::kCouncil || access == Access::kLogin || access == Access::kMember;
}

// The access of a path no route has: the council's for its own folder, so
// that its refusals are its pages.
Access AccessOfUnknown(std::string_view path) {
  return path == "/council" || path.starts_with("/council/") ? Access::kCouncil : Access::kPage;
}

std::string_view NextSegment(std::string_view& rest) {
  const auto slash = rest.find('/');
  const std::string_view segment = rest.substr(0, slash);
  rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  return segment;
}

Response NotFound(Access access) {
  if (IsCouncil(access))
    return HtmlResponse(404, MessagePage("Not found", "There is no such page."));
  return {404, "text/plain; charset=utf-8", "Not found\n", {}};
}

Response NotAllowed(Access access, const std::string& allowed) {
  Response response =
      access == Access::kApi ? JsonError(405, "use " + allowed)
      : IsCouncil(access)
          ? HtmlResponse(405, MessagePage("Not allowed", "That method is not used here."))
          : Response{405, "text/plain; charset=utf-8", "Not allowed\n", {}};
  response.headers.emplace_back("Allow", allowed);
  return response;
}

void AddCouncilHeaders(Response& response) {
  response.headers.emplace_back("Content-Security-Policy",
                                "default-src 'none'; style-src 'self'; img-src 'self'; "
                                "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
  response.headers.emplace_back("Cache-Control", "no-store");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
}

const Session kNoSession;

}  // namespace

Headquarters::Headquarters(Store& store, ServerSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      rate_(settings_.rate),
      lookups_(settings_.rate),
      login_(store) {
  if (!settings_.page.empty()) page_ = PageFiles(settings_.page);
  if (settings_.formKey.empty()) settings_.formKey = NewToken();
}

bool Headquarters::Matches(std::string_view pattern, std::string_view path,
                           std::int64_t& id) const {
  if (!path.starts_with('/')) return false;
  const std::string_view whole = path;
  pattern.remove_prefix(1);
  path.remove_prefix(1);
  bool more = true;
  while (more) {
    more = pattern.find('/') != std::string_view::npos;
    if (more != (path.find('/') != std::string_view::npos)) return false;
    const std::string_view want = NextSegment(pattern);
    const std::string_view have = NextSegment(path);
    if (want == "{id}") {
      const auto number = PositiveNumber(have);
      if (!number) return false;
      id = *number;
    } else if (want == "{receipt}") {
      if (have.empty()) return false;
    } else if (want == "{file}") {
      if (!page_.Has(whole)) return false;
    } else if (want != have) {
      return false;
    }
  }
  return true;
}

Headquarters::Match Headquarters::Find(std::string_view method, std::string_view path) const {
  Match match;
  for (const Route& route : kRoutes) {
    std::int64_t id = 0;
    if (!Matches(route.pattern, path, id)) continue;
    match.id = id;
    match.access = route.access;
    if (route.method == method || (route.method == "GET" && method == "HEAD")) {
      match.route = &route;
      return match;
    }
    if (!match.allowed.empty()) match.allowed += ", ";
    match.allowed += route.method == "GET" ? "GET, HEAD" : std::string(route.method);
  }
  return match;
}

std::size_t Headquarters::MaxBody(std::string_view method, std::string_view path) const {
  const Match match = Find(method, path);
  return match.route ? match.route->bodyLimit(settings_) : FormBytes(settings_);
}

std::optional<Session> Headquarters::SessionOf(const Request& request) {
  const std::string token = request.Cookie(std::string(kSessionCookie));
  if (token.empty()) return std::nullopt;
  auto member = store_.SessionMember(TokenHash(token), SessionSeconds());
  if (!member) return std::nullopt;
  return Session{token, std::move(*member), CsrfToken(settings_.formKey, token)};
}

void Headquarters::Run(const Request& request, const Match& match, Reply reply) {
  const Route& route = *match.route;
  std::optional<Session> session;
  if (route.access == Access::kLogin) {
    // The pre-session: the browser's own, or a new one given with this
    // answer. A login whose form was not made for it is refused before
    // its password is checked, and counts as no attempt.
    std::string token = request.Cookie(std::string(kLoginCookie));
    const bool given = IsToken(token);
    if (!given) {
      token = NewToken();
      reply = [cookie = CouncilCookie(kLoginCookie, token, kLoginCookieSeconds, request.overTls),
               reply = std::move(reply)](Response response) {
        response.headers.emplace_back("Set-Cookie", cookie);
        reply(std::move(response));
      };
    }
    session = Session{token, "", CsrfToken(settings_.formKey, token)};
    if (!IsRead(request.method) && (!given || !SameSecret(request.Field("csrf"), session->csrf)))
      return reply(HtmlResponse(
          403,
          LoginPage(session->csrf, "The form had expired. Log in again; nothing was counted.")));
  }
  if (route.access == Access::kMember) {
    session = SessionOf(request);
    if (!session) {
      if (IsRead(request.method)) return reply(Redirect("/council/login"));
      return reply(
          HtmlResponse(403, MessagePage("Not logged in", "Log in first; nothing was changed.")));
    }
    if (!IsRead(request.method) && !SameSecret(request.Field("csrf"), session->csrf))
      return reply(HtmlResponse(
          403, MessagePage("Refused", "The form was not this session's; nothing was changed.")));
  }
  const Call call{request,  store_, settings_, rate_,
                  lookups_, login_, page_,     session ? *session : kNoSession,
                  match.id};
  if (const auto* handler = std::get_if<Handler>(&route.handler))
    reply((*handler)(call));
  else
    std::get<DeferredHandler>(route.handler)(call, std::move(reply));
}

void Headquarters::Handle(const Request& request, Reply reply) {
  const Match match = Find(request.method, request.path);
  const Access access = match.access.value_or(AccessOfUnknown(request.path));
  Reply headed = [council = IsCouncil(access), reply = std::move(reply)](Response response) {
    if (council) AddCouncilHeaders(response);
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    reply(std::move(response));
  };
  if (match.route) return Run(request, match, std::move(headed));
  headed(match.access ? NotAllowed(access, match.allowed) : NotFound(access));
}

Response Headquarters::Handle(const Request& request) {
  std::promise<Response> answered;
  auto response = answered.get_future();
  Handle(request, [&answered](Response given) { answered.set_value(std::move(given)); });
  return response.get();
}

}  // namespace hq
