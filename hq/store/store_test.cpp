#include "hq/store/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>

#include "hq/store/schema.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

// Division 5 gets no packet name; the others get one.
Application SomeApplication(int division, std::string name, std::string handle) {
  Application application;
  application.division = division;
  application.divisionName = division == 5 ? "Distribution" : "Artist";
  application.boardName = "The Crimson Obelisk";
  application.boardNumber = "(818) 555-0194";
  application.answers = {{"RealName", "Real Name: ", "Real Name", std::move(name)},
                         {"Abbreviation", "Two Digit Abbreviation: ", "Abbreviation", "AB"},
                         {"Handle", "Handle: ", "Handle", std::move(handle)}};
  application.reportName = "AB-ART.APP";
  application.packetName = division == 5 ? "" : "AB-ART.ZIP";
  return application;
}

// All 256 byte values, NUL included, so a report cut at a NUL or converted as text would not
// compare equal. The counter is an int because a char could not reach 256.
std::string EveryByte() {
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  return bytes;
}

NewApplication FromPage(int division, std::string name, std::string handle = "Handle") {
  std::string report = EveryByte() + name + "/" + handle;
  return {std::move(report),
          SomeApplication(division, std::move(name), std::move(handle)),
          {"page", ""},
          {},
          {}};
}

template <typename Set>
ListFilter Filter(Set set) {
  ListFilter filter;
  set(filter);
  return filter;
}

ListFilter Search(std::string text) {
  return Filter([&](ListFilter& f) { f.search = text; });
}

// The folder is declared before the store, so it exists when the database opens and outlives it.
class StoreTest : public ::testing::Test {
 protected:
  testing::ScratchFolder folder;
  Store store{folder.path()};
};

TEST_F(StoreTest, KeepsTheExactBytesTheFieldsAndWhereItCameFrom) {
  // A three-byte UTF-8 character and markup must both be stored as they are.
  NewApplication added = FromPage(1, "Jane \xE2\x95\x94 <b>");
  added.origin = {"door", "17"};
  // The second work is empty. Its column is NOT NULL, so this also checks that empty bytes are
  // bound as a blob and not as NULL.
  added.works = {{"one.ans", std::string("\0\x1A\xFF", 3)}, {"two.png", ""}};
  const auto id = store.Add(added);
  ASSERT_TRUE(id);

  const auto stored = store.Get(*id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->report, added.report);
  EXPECT_EQ(stored->fields, ApplicationJson(added.application)["fields"]);
  EXPECT_EQ(stored->summary.division, 1);
  EXPECT_EQ(stored->summary.status, Status::New);
  EXPECT_EQ(stored->summary.origin.source, "door");
  EXPECT_EQ(stored->summary.origin.detail, "17");
  EXPECT_EQ(stored->summary.name, "Jane \xE2\x95\x94 <b>");
  EXPECT_EQ(stored->summary.works, 2);
  EXPECT_EQ(stored->summary.packetName, "AB-ART.ZIP");

  const auto works = store.Works(*id);
  ASSERT_EQ(works.size(), 2u);
  EXPECT_EQ(works[0].name, "one.ans");
  EXPECT_EQ(works[0].bytes, std::string("\0\x1A\xFF", 3));
  EXPECT_EQ(works[1].bytes, "");

  const auto log = store.Log(*id);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].action, "received");
  // Source and detail joined by a space.
  EXPECT_EQ(log[0].who, "door 17");
}

TEST_F(StoreTest, TheSameReportIsOneApplicationHoweverItComesAndDifferentReportsAreTwo) {
  NewApplication fromFile = FromPage(1, "Ann");
  fromFile.origin = {"door", "17"};
  fromFile.fileKey = "17/AB-ART.APP 1234";
  const auto first = store.Add(fromFile);
  ASSERT_TRUE(first);
  EXPECT_FALSE(store.Add(fromFile));
  // The same bytes from the page, twice: the same application.
  EXPECT_FALSE(store.Add(FromPage(1, "Ann")));
  EXPECT_FALSE(store.Add(FromPage(1, "Ann")));
  // Same name and abbreviation, another handle: another report, another
  // application.
  const auto second = store.Add(FromPage(1, "Ann", "Other"));
  ASSERT_TRUE(second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(store.List({}).size(), 2u);
  std::vector<std::string> arrivals;
  for (const LogEntry& entry : store.Log(*first))
    arrivals.push_back(entry.action + " " + entry.who);
  EXPECT_EQ(arrivals, (std::vector<std::string>{"received door 17", "again door 17", "again page",
                                                "again page"}));
}

TEST_F(StoreTest, DecisionsAndNotesAreLoggedInOrderAndTheLogCannotBeRewritten) {
  const auto id = *store.Add(FromPage(3, "Moe"));
  EXPECT_TRUE(store.Decide(id, Status::Hold, "alice", "ask for a sample"));
  EXPECT_TRUE(store.AddNote(id, "bob", "sample came"));
  EXPECT_TRUE(store.Decide(id, Status::Accepted, "bob", ""));
  EXPECT_FALSE(store.Decide(id + 1, Status::Rejected, "bob", ""));
  EXPECT_FALSE(store.AddNote(id + 1, "bob", "x"));

  EXPECT_EQ(store.Get(id)->summary.status, Status::Accepted);
  std::vector<std::string> log;
  for (const LogEntry& entry : store.Log(id))
    log.push_back(entry.who + " " + entry.action + " " + entry.note);
  EXPECT_EQ(log, (std::vector<std::string>{"page received ", "alice hold ask for a sample",
                                           "council status hold", "bob note sample came",
                                           "bob accepted ", "council status accepted"}));

  Database raw((folder.path() / "kestrion-hq.sqlite3").string());
  for (const char* rewrite : {"UPDATE log SET note = 'x'", "DELETE FROM log",
                              "UPDATE applications SET report = 'x'", "DELETE FROM applications"}) {
    EXPECT_THROW(raw.Execute(rewrite), StoreError) << rewrite;
  }
  EXPECT_EQ(store.Log(id).size(), 6u);
}

// Three members and a quorum of two: the status follows the votes, each
// vote and each change of status in the log; a member's vote replaces
// their last.
TEST_F(StoreTest, TheStatusFollowsTheMembersVotesUnderTheQuorum) {
  const auto id = *store.Add(FromPage(1, "Moe"));
  const auto other = *store.Add(FromPage(2, "Lou"));
  EXPECT_EQ(store.Quorum(), 1);
  store.SetQuorum(2);
  EXPECT_EQ(store.Quorum(), 2);
  const auto vote = [&](const char* who, Status how) {
    return store.Decide(id, how, who, "")->after;
  };
  EXPECT_EQ(vote("alice", Status::Accepted), Status::Hold);
  EXPECT_EQ(vote("bob", Status::Accepted), Status::Accepted);
  EXPECT_EQ(vote("carol", Status::Rejected), Status::Accepted);
  const auto summary = store.List({}).back();
  EXPECT_EQ(summary.tally.accept, 2);
  EXPECT_EQ(summary.tally.reject, 1);
  EXPECT_EQ(vote("bob", Status::Rejected), Status::Rejected);
  std::vector<std::string> votes;
  for (const Vote& cast : store.Votes(id))
    votes.push_back(cast.member + " " + std::string(StatusName(cast.vote)));
  EXPECT_EQ(votes, (std::vector<std::string>{"alice accepted", "bob rejected", "carol rejected"}));
  std::vector<std::string> log;
  for (const LogEntry& entry : store.Log(id))
    if (entry.action != "received")
      log.push_back(entry.who + " " + entry.action + " " + entry.note);
  EXPECT_EQ(log,
            (std::vector<std::string>{"alice accepted ", "council status hold", "bob accepted ",
                                      "council status accepted", "carol rejected ", "bob rejected ",
                                      "council status rejected"}));

  ListFilter awaiting;
  awaiting.awaitingVoteOf = "alice";
  ASSERT_EQ(store.List(awaiting).size(), 1u);
  EXPECT_EQ(store.List(awaiting).front().id, other);
  EXPECT_EQ(store.Counts(awaiting)[1], 0);
  EXPECT_EQ(store.Counts(awaiting)[2], 1);

  EXPECT_TRUE(store.SetMessage(id, "alice", "Thank you; <not> this time."));
  EXPECT_EQ(store.Get(id)->message, "Thank you; <not> this time.");
  EXPECT_EQ(store.Log(id).back().action, "message");
  EXPECT_FALSE(store.SetMessage(id + 100, "alice", "x"));
}

TEST_F(StoreTest, ListsNewestFirstByDivisionStatusAndSearchWithCounts) {
  const auto a = *store.Add(FromPage(1, "Ann Able", "Pixel"));
  const auto b = *store.Add(FromPage(5, "Bob 100% Baker", "Sysop"));
  const auto c = *store.Add(FromPage(1, "Cy Cole", "Ansi_Man"));
  store.Decide(c, Status::Rejected, "alice", "");

  // Reduces a list to its ids in the order returned, so one comparison checks both the choice and
  // the sorting.
  auto ids = [&](const ListFilter& filter) {
    std::vector<std::int64_t> found;
    for (const auto& summary : store.List(filter)) found.push_back(summary.id);
    return found;
  };
  EXPECT_EQ(ids({}), (std::vector{c, b, a}));
  EXPECT_EQ(ids(Filter([](ListFilter& f) { f.division = 1; })), (std::vector{c, a}));
  EXPECT_EQ(ids(Filter([](ListFilter& f) { f.status = Status::New; })), (std::vector{b, a}));
  // LIKE ignores case for ASCII letters, so this finds the handle Pixel.
  EXPECT_EQ(ids(Search("pixel")), (std::vector{a}));
  EXPECT_EQ(ids(Search("100%")), (std::vector{b}));
  // LIKE's wildcards are plain characters in a search.
  EXPECT_EQ(ids(Search("%")), (std::vector{b}));
  // As a wildcard the underscore would match the n of Ansi_Man; taken as itself it finds nothing.
  EXPECT_EQ(ids(Search("A_s")), (std::vector<std::int64_t>{}));
  EXPECT_EQ(ids(Search("Ansi_")), (std::vector{c}));
  EXPECT_EQ(ids(Filter([&](ListFilter& f) {
              // Both a and b lie below c, and the limit keeps the newer, b.
              f.before = c;
              f.limit = 1;
            })),
            (std::vector{b}));

  // Division 1 has two applications but one was rejected, so 1 is left. Division 3 has none and
  // must still be present, or at would throw.
  const auto counts = store.Counts(Filter([](ListFilter& f) { f.status = Status::New; }));
  EXPECT_EQ(counts.at(1), 1);
  EXPECT_EQ(counts.at(5), 1);
  EXPECT_EQ(counts.at(3), 0);
}

std::string IndexPath(const testing::ScratchFolder& folder) {
  return (folder.path() / SearchIndex::kFile).string();
}

// How many rows of the search index hold application `id`.
std::int64_t Indexed(const testing::ScratchFolder& folder, std::int64_t id) {
  Database index(IndexPath(folder), Database::ReadOnly{});
  Statement rows(index, "SELECT count(*) FROM application_search WHERE rowid = ?");
  rows.Bind(1, id);
  rows.Step();
  return rows.Integer(0);
}

// Holds the search index's write lock while it lives: the indexer waits,
// and what is committed meanwhile is not indexed.
class IndexHeldBack {
 public:
  explicit IndexHeldBack(const testing::ScratchFolder& folder) : index_(IndexPath(folder)) {
    index_.Execute("BEGIN IMMEDIATE");
  }
  ~IndexHeldBack() { index_.Execute("ROLLBACK"); }

 private:
  Database index_;
};

TEST_F(StoreTest, SearchFindsByEveryAnswerBeforeAndAfterTheIndexAndNothingOnceDeleted) {
  std::map<std::int64_t, Application> added;
  auto found = [&](const std::string& search) {
    std::set<std::int64_t> ids;
    for (const auto& summary : store.List(Search(search))) ids.insert(summary.id);
    std::int64_t counted = 0;
    for (const auto& [division, count] : store.Counts(Search(search))) counted += count;
    EXPECT_EQ(counted, static_cast<std::int64_t>(ids.size())) << search;
    return ids;
  };
  auto everyAnswerFinds = [&] {
    std::size_t searched = 0;
    for (const auto& [id, application] : added) {
      for (const Answer& answer : application.answers) {
        if (answer.text.empty()) continue;
        ++searched;
        EXPECT_TRUE(found(answer.text).contains(id)) << answer.slot << ": " << answer.text;
        // In another case, and a piece from its middle.
        std::string upper = answer.text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(found(upper).contains(id)) << answer.slot << ": " << upper;
        const bool ascii = std::all_of(answer.text.begin(), answer.text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii && answer.text.size() > 4) {
          EXPECT_TRUE(found(answer.text.substr(1, answer.text.size() - 2)).contains(id))
              << answer.slot;
        }
      }
    }
    EXPECT_GT(searched, 6 * 5u);
    EXPECT_TRUE(found("RealName").empty()) << "the fields' names are no answers";
  };
  {
    // Just committed, not indexed yet: found by reading the applications.
    const IndexHeldBack held(folder);
    for (int division = 1; division <= 6; ++division) {
      const std::string report = testing::SampleReport(static_cast<Division>(division));
      auto application = std::get<Application>(ReadApplication(report));
      added[*store.Add({report, application, {"page", ""}, {}, {}})] = application;
    }
    for (const auto& [id, application] : added) EXPECT_EQ(Indexed(folder, id), 0) << id;
    everyAnswerFinds();
  }
  store.CatchUpSearch();
  for (const auto& [id, application] : added) EXPECT_EQ(Indexed(folder, id), 1) << id;
  everyAnswerFinds();

  // A row deleted (as an erasure will) is found no more at once, and is
  // taken out of the index.
  const auto [gone, application] = *added.begin();
  const std::string handle(application.Text("Handle"));
  ASSERT_TRUE(found(handle).contains(gone));
  {
    Database raw((folder.path() / "kestrion-hq.sqlite3").string());
    // The application's row alone, its log left behind.
    raw.Execute("PRAGMA foreign_keys = OFF");
    Transaction erase(raw);
    raw.Execute("DROP TRIGGER reports_are_kept_delete");
    Statement(raw, "DELETE FROM applications WHERE id = ?").Bind(1, gone).Run();
    erase.Commit();
  }
  for (const Answer& answer : application.answers) {
    if (!answer.text.empty()) {
      EXPECT_FALSE(found(answer.text).contains(gone)) << answer.slot;
    }
  }
  store.CatchUpSearch();
  EXPECT_EQ(Indexed(folder, gone), 0);
  Database raw((folder.path() / "kestrion-hq.sqlite3").string(), Database::ReadOnly{});
  Statement queued(raw, "SELECT count(*) FROM search_erased");
  queued.Step();
  EXPECT_EQ(queued.Integer(0), 0);
  for (const auto& [id, kept] : added) {
    if (id != gone) {
      EXPECT_EQ(Indexed(folder, id), 1) << id;
    }
  }
}

// What becomes of the index between two runs of the store.
struct IndexAtStart {
  const char* name;
  std::function<void(const testing::ScratchFolder&)> make;
};

class SearchIndexAtStart : public ::testing::TestWithParam<IndexAtStart> {};

TEST_P(SearchIndexAtStart, IsCaughtUp) {
  testing::ScratchFolder folder;
  std::vector<std::int64_t> ids;
  {
    Store store(folder.path());
    for (const char* name : {"Ann", "Bo", "Cy"}) ids.push_back(*store.Add(FromPage(1, name, name)));
    store.CatchUpSearch();
  }
  GetParam().make(folder);
  Store store(folder.path());
  store.CatchUpSearch();
  for (const std::int64_t id : ids) EXPECT_EQ(Indexed(folder, id), 1) << id;
  const auto cy = store.List(Search("Cy"));
  ASSERT_EQ(cy.size(), 1u);
  EXPECT_EQ(cy[0].id, ids[2]);
}

const IndexAtStart kIndexesAtStart[] = {
    {"Behind",
     [](const testing::ScratchFolder& folder) {
       Database index(IndexPath(folder));
       index.Execute("DELETE FROM application_search WHERE rowid > 1");
     }},
    {"Missing",
     [](const testing::ScratchFolder& folder) {
       for (const char* end : {"", "-wal", "-shm"})
         std::filesystem::remove(IndexPath(folder) + end);
     }},
    {"NotADatabase",
     [](const testing::ScratchFolder& folder) {
       for (const char* end : {"-wal", "-shm"}) std::filesystem::remove(IndexPath(folder) + end);
       std::ofstream(IndexPath(folder), std::ios::binary | std::ios::trunc)
           << std::string(8192, 'x');
     }},
};

INSTANTIATE_TEST_SUITE_P(Indexes, SearchIndexAtStart, ::testing::ValuesIn(kIndexesAtStart),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(StoreTest, IsSharedWithAnotherProcessOnTheSameFolderAndKeptOverAReopen) {
  const auto id = *store.Add(FromPage(2, "Dee"));
  // It has its own connection and its own mutex, so only SQLite's locking joins the two, as
  // between processes. Opening it also runs the migration on a schema that is already current.
  Store beside(folder.path());
  EXPECT_TRUE(beside.Decide(id, Status::Hold, "carol", ""));
  EXPECT_EQ(store.Get(id)->summary.status, Status::Hold);
  EXPECT_EQ(beside.Get(id)->report, store.Get(id)->report);
}

// Each status of the table is stored, read back, listed and parsed as
// itself, under a name no other status has.
class EachStatus : public ::testing::TestWithParam<StatusFacts> {
 protected:
  testing::ScratchFolder folder;
  Store store{folder.path()};
};

TEST_P(EachStatus, RoundTripsThroughTheStoreAndItsName) {
  const StatusFacts& status = GetParam();
  EXPECT_EQ(ParseStatus(status.name), status.status);
  EXPECT_EQ(StatusName(status.status), status.name);
  EXPECT_EQ(std::ranges::count(kStatuses, status.name, &StatusFacts::name), 1);
  EXPECT_EQ(std::ranges::count(kStatuses, status.status, &StatusFacts::status), 1);

  const auto id = *store.Add(FromPage(1, "Eve"));
  store.Add(FromPage(1, "Fay"));
  if (!status.button.empty()) {  // a vote gives it; new is before any
    ASSERT_TRUE(store.Decide(id, status.status, "alice", ""));
    EXPECT_EQ(store.Log(id).back().note, status.name);
  }
  EXPECT_EQ(store.Get(id)->summary.status, status.status);
  const auto listed = store.List(Filter([&](ListFilter& f) { f.status = status.status; }));
  EXPECT_EQ(std::ranges::count(listed, id, &Summary::id), 1);
  for (const Summary& row : listed) EXPECT_EQ(row.status, status.status);
}

INSTANTIATE_TEST_SUITE_P(Statuses, EachStatus, ::testing::ValuesIn(kStatuses),
                         [](const ::testing::TestParamInfo<StatusFacts>& param) {
                           return std::string(param.param.name);
                         });

TEST(StoreSchema, IsMigratedToThisBuildsVersionAndANewerOneIsRefused) {
  testing::ScratchFolder folder;
  { Store store(folder.path()); }
  {
    // The first store is closed by now, so these values come from the file. This connection did
    // not ask for WAL itself, which shows that the mode lasts.
    Database raw((folder.path() / "kestrion-hq.sqlite3").string());
    Statement version(raw, "PRAGMA user_version");
    ASSERT_TRUE(version.Step());
    EXPECT_EQ(version.Integer(0), SchemaVersion());
    Statement journal(raw, "PRAGMA journal_mode");
    ASSERT_TRUE(journal.Step());
    EXPECT_EQ(journal.Text(0), "wal");
    // One above the known version imitates a newer build's database. The block's end closes the
    // connection before the store is opened again.
    raw.Execute(("PRAGMA user_version = " + std::to_string(SchemaVersion() + 1)).c_str());
  }
  EXPECT_THROW(Store{folder.path()}, StoreError);
}

TEST_F(StoreTest, MembersSessionsAndNodes) {
  EXPECT_TRUE(store.SetMember("alice", "hash1"));
  EXPECT_EQ(store.MemberHash("alice"), "hash1");
  EXPECT_FALSE(store.MemberHash("bob"));

  // Times are passed in as plain numbers, so expiry is tested without waiting.
  store.AddSession("token-a", "alice", 100, 200);
  EXPECT_EQ(store.SessionMember("token-a", 150), "alice");
  // The row is still there at 200; the strict comparison with the expiry hides it.
  EXPECT_FALSE(store.SessionMember("token-a", 200));
  EXPECT_FALSE(store.SessionMember("token-b", 150));
  store.RemoveSession("token-a");
  EXPECT_FALSE(store.SessionMember("token-a", 150));

  // A new password, or the member's removal, ends their sessions.
  store.AddSession("token-c", "alice", 100, 200);
  // False means replaced, and the replacement has to end token-c well before its expiry.
  EXPECT_FALSE(store.SetMember("alice", "hash2"));
  EXPECT_FALSE(store.SessionMember("token-c", 150));
  store.AddSession("token-d", "alice", 100, 200);
  EXPECT_TRUE(store.RemoveMember("alice"));
  // Nothing is left to delete the second time.
  EXPECT_FALSE(store.RemoveMember("alice"));
  EXPECT_FALSE(store.SessionMember("token-d", 150));

  EXPECT_TRUE(store.AddNode("obelisk", "node-hash"));
  EXPECT_FALSE(store.AddNode("obelisk", "other-hash"));
  EXPECT_EQ(store.NodeByToken("node-hash"), "obelisk");
  // The refused insert must not have replaced the first token, which still finds the node.
  EXPECT_FALSE(store.NodeByToken("other-hash"));
  EXPECT_TRUE(store.RemoveNode("obelisk"));
  EXPECT_FALSE(store.NodeByToken("node-hash"));
}

}  // namespace
}  // namespace hq
