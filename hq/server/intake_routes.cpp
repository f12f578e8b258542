#include <nlohmann/json.hpp>

#include "hq/council/credentials.h"
#include "hq/log/log.h"
#include "hq/server/routes.h"

// The intake: POST /api/applications and GET /api/hq.

namespace hq {
namespace {

// A refusal, told to the log with the client's address.
Response Refused(const Request& request, int status, const std::string& reason) {
  log::Warning("report refused",
               {{"status", status}, {"why", reason}, {"address", request.address}});
  return JsonError(status, reason);
}

Response Kept(const AddOutcome& outcome) {
  if (outcome.error) {
    if (outcome.error->full())
      return JsonError(507, "the headquarters' disk is full: nothing was kept");
    return JsonError(500, "the application could not be kept");
  }
  if (outcome.erased) return JsonError(410, "this application was erased on request");
  const std::int64_t id = *outcome.id;
  // The same report again: the application it is already.
  return {outcome.again ? 200 : 201,
          "application/json",
          nlohmann::json{{"id", id}, {"receipt", outcome.receipt}}.dump() + "\n",
          {{"Location", "/council/applications/" + std::to_string(id)}}};
}

}  // namespace

Response HqStatus(const Call& call) {
  const IntakeLimits& limits = call.settings.limits;
  const nlohmann::json status = {
      {"accepting", true},
      {"report_bytes", limits.reportBytes},
      {"works", {{"files", limits.worksFiles}, {"bytes", limits.worksBytes}}}};
  return {200, "application/json", status.dump() + "\n", {{"Cache-Control", "no-store"}}};
}

void PostApplication(const Call& call, Reply reply) {
  const Request& request = call.request;
  Origin origin{"page", ""};
  if (!request.authorization.empty()) {
    constexpr std::string_view kBearer = "Bearer ";
    const auto node =
        request.authorization.starts_with(kBearer)
            ? call.store.NodeByToken(TokenHash(request.authorization.substr(kBearer.size())))
            : std::nullopt;
    if (!node) return reply(Refused(request, 401, "the node token is not known here"));
    origin = {"node", *node};
  }
  // A board's node delivers whatever its callers wrote; the rate is the
  // public's.
  if (origin.source == "page" && !call.rate.Take(request.address))
    return reply(
        Refused(request, 429, "too many applications from your address; try again in a minute"));

  auto checked = CheckSubmission(request.contentType, request.body, call.settings.limits);
  if (const auto* refusal = std::get_if<Refusal>(&checked))
    return reply(Refused(request, refusal->status, refusal->message));
  auto& submission = std::get<Submission>(checked);
  const int division = submission.application.division;
  const std::size_t bytes = submission.report.size();
  call.store.Add(
      {std::move(submission.report),
       std::move(submission.application),
       origin,
       std::move(submission.works),
       {}},
      [&settings = call.settings, reply = std::move(reply), origin, division, bytes,
       address = request.address](AddOutcome outcome) {
        if (outcome.id) {
          log::Info(outcome.again ? "application received again" : "application received",
                    {{"id", *outcome.id},
                     {"division", division},
                     {"source", origin.source},
                     {"from", origin.detail.empty() ? address : origin.detail},
                     {"bytes", bytes}});
          if (!outcome.again && settings.onNew) settings.onNew(*outcome.id);
        } else if (outcome.error) {
          log::Error("store error", {{"why", outcome.error->what()}, {"address", address}});
        }
        reply(Kept(outcome));
      });
}

}  // namespace hq
