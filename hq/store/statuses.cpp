#include "hq/store/statuses.h"

#include <algorithm>
#include <stdexcept>

namespace hq {

const StatusFacts& FactsOf(Status status) {
  const auto found = std::ranges::find(kStatuses, status, &StatusFacts::status);
  if (found == kStatuses.end()) throw std::invalid_argument("a status without a row");
  return *found;
}

std::string_view StatusName(Status status) {
  return FactsOf(status).name;
}

std::optional<Status> ParseStatus(std::string_view name) {
  const auto found = std::ranges::find(kStatuses, name, &StatusFacts::name);
  if (found == kStatuses.end()) return std::nullopt;
  return found->status;
}

}  // namespace hq
