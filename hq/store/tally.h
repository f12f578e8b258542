#pragma once

#include "hq/store/statuses.h"

namespace hq {

// The council's votes on one application.
struct Tally {
  int accept = 0;
  int reject = 0;
  int hold = 0;
};

// Where the votes put an application when `quorum` members must agree:
// accepted once at least `quorum` vote accept and fewer vote reject,
// rejected the other way round, on hold once any vote is cast and neither
// holds, new before any vote.
Status StatusOfVotes(const Tally& tally, int quorum);

}  // namespace hq
