#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace hq {

enum class Status { New, Hold, Accepted, Rejected };

// Everything said of one status of an application.
struct StatusFacts {
  Status status;
  std::string_view name;            // as stored, and in the commands, the JSON and the forms
  std::string_view label;           // as the council's pages show it
  std::string_view button;          // the decision's button; empty when no decision gives it
  std::string_view colourClass;     // the pages' class beside "status"
  std::string_view applicantWords;  // where it stands, as the applicant's status page says
};

// Each status once, in the order the pages and commands list them. A new
// status is a value of Status and a row here: the store adds its row to its
// own table when it opens.
inline constexpr std::array<StatusFacts, 4> kStatuses = {{
    {Status::New, "new", "new", "", "new", "received"},
    {Status::Hold, "hold", "on hold", "Hold", "hold", "under review"},
    {Status::Accepted, "accepted", "accepted", "Accept", "accepted", "accepted"},
    {Status::Rejected, "rejected", "rejected", "Reject", "rejected", "not accepted"},
}};

const StatusFacts& FactsOf(Status status);
std::string_view StatusName(Status status);
std::optional<Status> ParseStatus(std::string_view name);

}  // namespace hq
