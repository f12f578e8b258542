#include "hq/store/group_commit.h"

#include <gtest/gtest.h>

#include <functional>

#include "hq/store/report_hash.h"
#include "hq/store/store.h"
#include "hq/testing/scratch_folder.h"
#include "hq/testing/small_disk.h"

namespace hq {
namespace {

ApplicationRow Row(const std::string& name) {
  ApplicationRow row;
  row.division = 1;
  row.name = name;
  row.handle = "Handle";
  row.reportName = "AB-ART.APP";
  row.packetName = "AB-ART.ZIP";
  row.report = "report of " + name;
  row.reportHash = ReportHash(row.report);
  row.fields = R"({"RealName": ")" + name + R"("})";
  row.source = "page";
  row.received = TimeNow();
  row.logWho = "page";
  return row;
}

// A writer on its own connection to a store's database, whose applications
// are handed in while the test holds the connection: they all wait, and go
// into one commit once it is let go.
class Batch {
 public:
  explicit Batch(const std::filesystem::path& folder)
      : db_((folder / "kestrion-hq.sqlite3").string()) {
    db_.Execute("PRAGMA synchronous = FULL");
  }

  // The outcome of each row, in order, once all were committed.
  std::vector<AddOutcome> Commit(std::vector<ApplicationRow> rows) {
    std::vector<AddOutcome> outcomes(rows.size());
    std::vector<bool> told(rows.size());
    {
      GroupCommit writer(db_, lock_);
      {
        const std::lock_guard busy(lock_);
        for (std::size_t i = 0; i < rows.size(); ++i) {
          writer.Add(std::move(rows[i]), [&, i](AddOutcome outcome) {
            outcomes[i] = std::move(outcome);
            told[i] = true;
          });
        }
        // Nothing is told before its commit, which waits for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_FALSE(told[i]) << i;
      }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(told[i]) << i;
    return outcomes;
  }

 private:
  Database db_;
  std::mutex lock_;
};

std::vector<std::string> Names(Store& store) {
  std::vector<std::string> names;
  for (const auto& summary : store.List({})) names.push_back(summary.name);
  return names;
}

struct BadRow {
  const char* why;
  std::function<void(ApplicationRow&)> spoil;
};

class OneBadRow : public ::testing::TestWithParam<BadRow> {};

TEST_P(OneBadRow, FailsAloneInItsCommit) {
  testing::ScratchFolder folder;
  Store store(folder.path());
  ApplicationRow bad = Row("Bad");
  GetParam().spoil(bad);
  std::vector<ApplicationRow> rows;
  rows.push_back(Row("Ann"));
  rows.push_back(std::move(bad));
  rows.push_back(Row("Cy"));
  const auto outcomes = Batch(folder.path()).Commit(std::move(rows));

  EXPECT_TRUE(outcomes[0].id && !outcomes[0].error);
  EXPECT_TRUE(!outcomes[1].id && outcomes[1].error);
  EXPECT_TRUE(outcomes[2].id && !outcomes[2].error);
  EXPECT_EQ(Names(store), (std::vector<std::string>{"Cy", "Ann"}));
  for (const auto& summary : store.List({})) {
    EXPECT_EQ(store.Log(summary.id).size(), 1u);
    EXPECT_EQ(store.Get(summary.id)->report, "report of " + summary.name);
  }
}

INSTANTIATE_TEST_SUITE_P(
    GroupCommit, OneBadRow,
    ::testing::Values(BadRow{"DivisionOutOfRange", [](ApplicationRow& row) { row.division = 7; }},
                      BadRow{"UnknownSource", [](ApplicationRow& row) { row.source = "fax"; }},
                      BadRow{"FieldsNotJson", [](ApplicationRow& row) { row.fields = "{"; }}),
    [](const auto& test) { return std::string(test.param.why); });

TEST(GroupCommit, TheSameReportTwiceInOneCommitIsOneApplicationWithTheWorksNewByTheirBytes) {
  testing::ScratchFolder folder;
  Store store(folder.path());
  std::vector<ApplicationRow> rows;
  rows.push_back(Row("Ann"));
  rows.back().works = {{"a.png", "first"}};
  rows.push_back(Row("Ann"));
  rows.back().works = {{"again.png", "first"}, {"b.png", "second"}};
  rows.back().logWho = "node obelisk";
  const auto outcomes = Batch(folder.path()).Commit(std::move(rows));

  ASSERT_TRUE(outcomes[0].id && outcomes[1].id);
  EXPECT_FALSE(outcomes[0].again);
  EXPECT_TRUE(outcomes[1].again);
  EXPECT_EQ(*outcomes[1].id, *outcomes[0].id);
  EXPECT_EQ(Names(store), (std::vector<std::string>{"Ann"}));
  const auto works = store.Works(*outcomes[0].id);
  ASSERT_EQ(works.size(), 2u);
  EXPECT_EQ(works[0].name, "a.png");
  EXPECT_EQ(works[1].name, "b.png");
  const auto log = store.Log(*outcomes[0].id);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].action, "received");
  EXPECT_EQ(log[1].action, "again");
  EXPECT_EQ(log[1].who, "node obelisk");
}

TEST(GroupCommit, ACommitThatFailsFailsEveryApplicationInItAndKeepsNone) {
  testing::ScratchFolder root;
  const testing::SmallDisk disk(root.path() / "data");
  Store store(disk.path());
  NewApplication before{"before", {}, {"page", ""}, {}, {}};
  before.application.division = 1;
  ASSERT_TRUE(store.Add(before));
  disk.Fill();
  std::vector<ApplicationRow> rows;
  rows.push_back(Row("Ann"));
  rows.push_back(Row("Big"));
  rows.back().works = {{"big.png", std::string(1 << 20, 'w')}};
  rows.push_back(Row("Cy"));
  const auto outcomes = Batch(disk.path()).Commit(std::move(rows));

  for (const auto& outcome : outcomes) {
    EXPECT_FALSE(outcome.id);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->full()) << outcome.error->what();
  }
  EXPECT_EQ(store.List({}).size(), 1u);

  // Room again: taken again.
  disk.Empty();
  EXPECT_TRUE(Batch(disk.path()).Commit({Row("Ann")})[0].id);
  EXPECT_EQ(store.List({}).size(), 2u);
}

}  // namespace
}  // namespace hq
