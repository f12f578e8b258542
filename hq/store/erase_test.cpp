// An application erased on request: what stays (its tombstone), what is
// refused afterwards, and that its text is in no file of the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "hq/store/store.h"
#include "hq/testing/files_holding.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::FilesHolding;

constexpr const char* kName = "Quillonelle Vantrusk";

NewApplication Named(const std::string& name, const std::string& report) {
  Application application;
  application.division = 1;
  application.divisionName = "Artist";
  application.answers = {{"RealName", "Real Name: ", "Real Name", name},
                         {"Handle", "Handle: ", "Handle", name + " handle"}};
  application.reportName = "QV-ART.APP";
  application.packetName = "QV-ART.ZIP";
  return {report, application, {"door", name + " record"}, {{name + ".ans", name}}, {}};
}

class Erasing : public ::testing::Test {
 protected:
  Erasing() {
    // Written, read and searched, so that the name is in the database's
    // pages, the log, the index and the write-ahead log.
    kept = *store.Add(Named("Someone Else", "report of Someone Else"));
    erased = *store.Add(Named(kName, std::string("report of ") + kName));
    store.AddNote(erased, "alice", std::string("phoned ") + kName);
    store.Decide(erased, Status::Accepted, "alice", "");
    store.CatchUpSearch();
    ListFilter search;
    search.search = kName;
    EXPECT_EQ(store.List(search).size(), 1u);
  }

  testing::ScratchFolder folder;
  Store store{folder.path()};
  std::int64_t kept = 0;
  std::int64_t erased = 0;
};

TEST_F(Erasing, LeavesATombstoneAndTheTextInNoFile) {
  // The store and the search index both hold it.
  const auto holding = FilesHolding(folder.path(), kName);
  ASSERT_GE(holding.size(), 2u);
  ASSERT_TRUE(std::any_of(holding.begin(), holding.end(), [](const std::string& file) {
    return file.starts_with("kestrion-hq-search.sqlite3");
  }));
  const std::string receivedAt = store.Get(erased)->summary.received;

  EXPECT_EQ(store.Erase(erased, "alice", "asked by mail"), EraseOutcome::kErased);

  EXPECT_EQ(FilesHolding(folder.path(), kName), std::vector<std::string>{});
  const auto stored = store.Get(erased);
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->summary.erased.empty());
  EXPECT_EQ(stored->summary.division, 1);
  EXPECT_EQ(stored->summary.status, Status::Accepted);
  EXPECT_EQ(stored->summary.received, receivedAt);
  EXPECT_EQ(stored->summary.origin.source, "door");
  EXPECT_TRUE(stored->report.empty());
  EXPECT_TRUE(store.Works(erased).empty());
  const auto log = store.Log(erased);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0].who, "door");
  EXPECT_EQ(log[1].action, "note");
  EXPECT_EQ(log[1].note, "");
  EXPECT_EQ(log.back().action, "erased");
  EXPECT_EQ(log.back().who, "alice");
  EXPECT_EQ(log.back().note, "asked by mail");

  // The other application is as it was.
  EXPECT_EQ(store.Get(kept)->summary.name, "Someone Else");
  EXPECT_EQ(store.Works(kept).size(), 1u);
  EXPECT_EQ(store.Log(kept)[0].who, "door Someone Else record");
}

TEST_F(Erasing, RefusesWhatWouldChangeTheTombstone) {
  ASSERT_EQ(store.Erase(erased, "alice", "asked"), EraseOutcome::kErased);
  const std::size_t logged = store.Log(erased).size();
  EXPECT_EQ(store.Erase(erased, "bob", "again"), EraseOutcome::kAlreadyErased);
  EXPECT_EQ(store.Erase(erased + 100, "bob", "none"), EraseOutcome::kUnknown);
  EXPECT_FALSE(store.Decide(erased, Status::Rejected, "bob", ""));
  EXPECT_FALSE(store.AddNote(erased, "bob", "x"));
  EXPECT_FALSE(store.SetMessage(erased, "bob", "x"));
  EXPECT_EQ(store.Log(erased).size(), logged);

  // The same bytes again (a copy left in a spool) are not taken.
  std::optional<AddOutcome> outcome;
  std::promise<void> told;
  store.Add(Named(kName, std::string("report of ") + kName), [&](AddOutcome done) {
    outcome = std::move(done);
    told.set_value();
  });
  told.get_future().wait();
  EXPECT_TRUE(outcome->erased);
  EXPECT_EQ(outcome->id, erased);
  EXPECT_EQ(store.List({}).size(), 2u);
  EXPECT_EQ(FilesHolding(folder.path(), kName), std::vector<std::string>{});
}

// Which applications were decided before a time: accepted or rejected,
// by the log's last row of their status.
struct Kept {
  const char* what;
  Status status;
  std::vector<LogEntry> decisions;
  bool decidedBefore;  // 2026-12-01
};

const Kept kKept[] = {
    {"accepted before", Status::Accepted, {{"2026-11-01T10:00:00Z", "a", "accepted", ""}}, true},
    {"rejected a second before",
     Status::Rejected,
     {{"2026-11-30T23:59:59Z", "a", "rejected", ""}},
     true},
    {"accepted on the day",
     Status::Accepted,
     {{"2026-12-01T00:00:00Z", "a", "accepted", ""}},
     false},
    {"held before", Status::Hold, {{"2026-10-01T10:00:00Z", "a", "hold", ""}}, false},
    {"new", Status::New, {}, false},
    {"rejected before, accepted after",
     Status::Accepted,
     {{"2026-10-01T10:00:00Z", "a", "rejected", ""}, {"2026-12-15T10:00:00Z", "a", "accepted", ""}},
     false},
    {"accepted before, a note after",
     Status::Accepted,
     {{"2026-10-01T10:00:00Z", "a", "accepted", ""}, {"2026-12-20T10:00:00Z", "a", "note", "x"}},
     true},
};

TEST(DecidedBefore, AreTheAcceptedAndRejectedByTheirDecisionsTime) {
  testing::ScratchFolder folder;
  Store store(folder.path());
  std::vector<std::int64_t> expected;
  std::int64_t next = 0;
  for (const Kept& kept : kKept) {
    Restored restored;
    restored.id = ++next;
    restored.received = "2026-09-01T10:00:00Z";
    restored.status = kept.status;
    restored.added = Named(kept.what, std::string("report: ") + kept.what);
    restored.log = kept.decisions;
    const auto id = store.Restore(restored);
    ASSERT_TRUE(id) << kept.what;
    if (kept.decidedBefore) expected.push_back(*id);
  }
  EXPECT_EQ(store.DecidedBefore("2026-12-01"), expected);
  EXPECT_EQ(store.DecidedBefore("2026-12-01T00:00:00Z"), expected);
  // An erased one is not listed again.
  ASSERT_EQ(store.Erase(expected.front(), "kestrion-hq", "kept"), EraseOutcome::kErased);
  expected.erase(expected.begin());
  EXPECT_EQ(store.DecidedBefore("2026-12-01"), expected);
}

}  // namespace
}  // namespace hq
