#include <nlohmann/json.hpp>

#include "hq/council/pages.h"
#include "hq/receipt/receipt.h"
#include "hq/server/routes.h"

// The applicant's side: where an application stands, by its receipt, as a
// page (GET /status?receipt=...) and as JSON (GET /api/status/RECEIPT).
// Nothing that names the applicant is shown. A receipt is found by one
// indexed read of its hash whether it is known or not, so an unknown one
// takes the time of a known one and tells no more than that it is unknown.

namespace hq {
namespace {

constexpr std::size_t kMaxTyped = 64;
constexpr std::string_view kApiStatus = "/api/status/";
// An erased application tells nothing but that it is gone.
constexpr const char* kErased =
    "That application was erased: the headquarters keeps nothing of it.";

std::optional<ApplicantStatus> Find(const Call& call, std::string_view typed) {
  const auto receipt = ReadReceipt(typed.substr(0, kMaxTyped));
  return receipt ? call.store.StatusByReceipt(*receipt) : std::nullopt;
}

}  // namespace

Response StatusForm(const Call& call) {
  StatusView view;
  view.receipt = call.request.Query("receipt").substr(0, kMaxTyped);
  if (view.receipt.empty()) return HtmlResponse(200, StatusPage(view));
  if (!call.lookups.Take(call.request.address)) {
    view.notice = "Too many look-ups from your address; try again in a minute.";
    Response refused = HtmlResponse(429, StatusPage(view));
    refused.headers.emplace_back("Retry-After", "60");
    return refused;
  }
  view.found = Find(call, view.receipt);
  if (!view.found) {
    view.notice = "No application has that receipt. Check it and try again.";
    return HtmlResponse(404, StatusPage(view));
  }
  if (view.found->erased) {
    view.found.reset();
    view.notice = kErased;
    return HtmlResponse(410, StatusPage(view));
  }
  return HtmlResponse(200, StatusPage(view));
}

Response ApiStatus(const Call& call) {
  if (!call.lookups.Take(call.request.address))
    return JsonError(429, "too many look-ups from your address; try again in a minute");
  const auto found = Find(call, std::string_view(call.request.path).substr(kApiStatus.size()));
  if (!found) return JsonError(404, "no application has that receipt");
  if (found->erased) return JsonError(410, kErased);
  const nlohmann::json status = {{"status", StatusName(found->status)},
                                 {"division", found->division},
                                 {"received", found->received},
                                 {"message", found->message}};
  return {200, "application/json", status.dump() + "\n", {{"Cache-Control", "no-store"}}};
}

}  // namespace hq
