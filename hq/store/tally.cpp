#include "hq/store/tally.h"

namespace hq {

Status StatusOfVotes(const Tally& tally, int quorum) {
  if (tally.accept >= quorum && tally.reject < tally.accept) return Status::Accepted;
  if (tally.reject >= quorum && tally.accept < tally.reject) return Status::Rejected;
  if (tally.accept + tally.reject + tally.hold > 0) return Status::Hold;
  return Status::New;
}

}  // namespace hq
