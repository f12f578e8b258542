#include "hq/store/tally.h"

#include <gtest/gtest.h>

namespace hq {
namespace {

struct Case {
  Tally tally;
  int quorum;
  Status status;
};

class Votes : public ::testing::TestWithParam<Case> {};

TEST_P(Votes, GiveTheStatusTheQuorumSays) {
  EXPECT_EQ(StatusOfVotes(GetParam().tally, GetParam().quorum), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Quorum, Votes,
                         ::testing::Values(
                             // One member, a quorum of one: the member's vote is the status.
                             Case{{0, 0, 0}, 1, Status::New}, Case{{1, 0, 0}, 1, Status::Accepted},
                             Case{{0, 1, 0}, 1, Status::Rejected}, Case{{0, 0, 1}, 1, Status::Hold},
                             // Several: a quorum reached by more accepts than rejects, and the
                             // other way round; a tie or too few is on hold.
                             Case{{1, 0, 0}, 2, Status::Hold}, Case{{2, 0, 0}, 2, Status::Accepted},
                             Case{{2, 1, 0}, 2, Status::Accepted}, Case{{2, 2, 0}, 2, Status::Hold},
                             Case{{1, 2, 0}, 2, Status::Rejected},
                             Case{{0, 2, 5}, 2, Status::Rejected}, Case{{1, 1, 1}, 1, Status::Hold},
                             Case{{3, 2, 0}, 3, Status::Accepted},
                             Case{{2, 3, 0}, 3, Status::Rejected},
                             Case{{0, 0, 3}, 3, Status::Hold}));

}  // namespace
}  // namespace hq
