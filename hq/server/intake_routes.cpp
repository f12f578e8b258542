#include <nlohmann/json.hpp>

#include "hq/council/credentials.h"
#include "hq/server/headquarters.h"

// The intake: POST /api/applications and GET /api/hq.

namespace hq {

Response Headquarters::Status() const {
  const nlohmann::json status = {
      {"accepting", true},
      {"report_bytes", settings_.limits.reportBytes},
      {"works", {{"files", settings_.limits.worksFiles}, {"bytes", settings_.limits.worksBytes}}}};
  return {200, "application/json", status.dump() + "\n", {{"Cache-Control", "no-store"}}};
}

namespace {

Response Kept(const AddOutcome& outcome) {
  if (outcome.error) {
    if (outcome.error->full())
      return JsonError(507, "the headquarters' disk is full: nothing was kept");
    return JsonError(500, "the application could not be kept");
  }
  const std::int64_t id = *outcome.id;
  return {201,
          "application/json",
          nlohmann::json{{"id", id}}.dump() + "\n",
          {{"Location", "/council/applications/" + std::to_string(id)}}};
}

}  // namespace

void Headquarters::Intake(const Request& request, Reply reply) {
  Origin origin{"page", ""};
  const std::string authorization = request.Header("authorization");
  if (!authorization.empty()) {
    constexpr std::string_view kBearer = "Bearer ";
    const auto node = authorization.starts_with(kBearer)
                          ? store_.NodeByToken(TokenHash(authorization.substr(kBearer.size())))
                          : std::nullopt;
    if (!node) return reply(JsonError(401, "the node token is not known here"));
    origin = {"node", *node};
  }
  // A board's node delivers whatever its callers wrote; the rate is the
  // public's.
  if (origin.source == "page" && !rate_.Take(request.address))
    return reply(JsonError(429, "too many applications from your address; try again in a minute"));

  auto checked = CheckSubmission(request.Header("content-type"), request.body, settings_.limits);
  if (const auto* refusal = std::get_if<Refusal>(&checked))
    return reply(JsonError(refusal->status, refusal->message));
  auto& submission = std::get<Submission>(checked);
  store_.Add({std::move(submission.report),
              std::move(submission.application),
              origin,
              std::move(submission.works),
              {}},
             [this, reply = std::move(reply)](AddOutcome outcome) {
               if (outcome.id && settings_.onNew) settings_.onNew(*outcome.id);
               reply(Kept(outcome));
             });
}

}  // namespace hq
