#include "hq/store/schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hq/store/store.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

// Each row of `table` in rowid order, every column quoted by SQLite: its
// type and exact bytes.
std::string Columns(Database& db, const std::string& table) {
  Statement columns(db,
                    "SELECT group_concat('quote(' || name || ')', ' || '','' || ') "
                    "FROM pragma_table_info(?)");
  columns.Bind(1, table);
  columns.Step();
  return columns.Text(0);
}

// The same of the columns `columns` (as Columns gives them).
std::vector<std::string> Rows(Database& db, const std::string& table, const std::string& columns) {
  Statement rows(db, ("SELECT " + columns + " FROM " + table + " ORDER BY rowid").c_str());
  std::vector<std::string> found;
  while (rows.Step()) found.push_back(rows.Text(0));
  return found;
}

// The indexes and triggers of the tables, as created.
std::vector<std::string> IndexesAndTriggers(Database& db) {
  Statement statement(db,
                      "SELECT type || ' ' || name || ' on ' || tbl_name || ': ' || "
                      "ifnull(sql, '') FROM sqlite_master "
                      "WHERE type IN ('index', 'trigger') ORDER BY name");
  std::vector<std::string> found;
  while (statement.Step()) found.push_back(statement.Text(0));
  return found;
}

// The last schema before the statuses and divisions were tables.
constexpr int kBeforeTheFactTables = 4;

// A store of that schema, as the builds before the table of statuses left
// it, with applications (ids not in a row), works, a log and the council.
class OlderSchemaStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Database raw(path());
    MigrateSchema(raw, kBeforeTheFactTables);
    raw.Execute(R"sql(
INSERT INTO applications (id, division, name, handle, report_name, packet_name, report, fields,
  source, source_detail, received, status, file_key) VALUES
  (3, 1, 'Jane', 'Nova', 'NV-ART.APP', 'NV-ART.ZIP', x'00FF1A0D0A', '{"Handle":"Nova"}', 'door',
   '17', '2024-03-01T10:00:00Z', 'hold', 'inode 12'),
  (7, 5, 'Kim', 'Kay', 'KY-DIS.APP', '', x'C9CD', '{}', 'page', '', '2024-03-02T11:00:00Z',
   'accepted', NULL),
  (8, 6, 'Lee', 'Elle', 'EL-COU.APP', '', x'41', '{}', 'node', 'obelisk', '2024-03-03T12:00:00Z',
   'new', NULL),
  (9, 5, 'Kim', 'Kay', 'KY-DIS.APP', '', x'C9CD', '{}', 'page', '', '2024-03-02T11:05:00Z',
   'new', NULL);
INSERT INTO works (application_id, ordinal, name, bytes) VALUES
  (3, 1, 'one.ans', x'1B5B306D'), (3, 2, 'two.png', x'');
INSERT INTO log (application_id, at, who, action, note) VALUES
  (3, '2024-03-01T10:00:00Z', 'door 17', 'received', ''),
  (3, '2024-03-01T12:00:00Z', 'alice', 'hold', 'ask for a sample'),
  (7, '2024-03-02T11:00:00Z', 'page', 'received', ''),
  (7, '2024-03-02T13:00:00Z', 'bob', 'accepted', ''),
  (8, '2024-03-03T12:00:00Z', 'node obelisk', 'received', '');
INSERT INTO council (name, password_hash, added, last_login) VALUES
  ('alice', 'hash', '2024-01-01T00:00:00Z', '2024-03-04T09:00:00Z');
INSERT INTO sessions (token_hash, member, expires) VALUES (x'01', 'alice', 99);
INSERT INTO member_locks (name, until) VALUES ('alice', 99);
)sql");
  }

  std::string path() const { return (folder.path() / "kestrion-hq.sqlite3").string(); }

  testing::ScratchFolder folder;
};

TEST_F(OlderSchemaStore, KeepsEveryApplicationWorkLogRowAndIdAcrossTheMigration) {
  // The search index moves to a file of its own (checked below).
  const std::vector<std::string> tables = {"applications", "works", "log",         "council",
                                           "sessions",     "nodes", "member_locks"};
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> before;
  std::vector<std::string> indexesAndTriggers;
  {
    Database raw(path());
    for (const std::string& table : tables) {
      columns.push_back(Columns(raw, table));
      before.push_back(Rows(raw, table, columns.back()));
    }
    indexesAndTriggers = IndexesAndTriggers(raw);
  }
  // What the steps since add beside them, or take away: the search
  // index's triggers give way to the queue of deleted applications and the
  // check of the fields.
  const auto unchanged = [](std::vector<std::string> found) {
    std::erase_if(found, [](const std::string& line) {
      return line.starts_with("index applications_by_report ") ||
             line.starts_with("index applications_by_receipt ") ||
             line.starts_with("index votes_by_member ") ||
             line.starts_with("trigger reports_are_kept_update ") ||
             line.starts_with("trigger application_search_") ||
             line.starts_with("trigger search_erased_queued ") ||
             line.starts_with("trigger fields_are_json ") ||
             line.starts_with("trigger log_is_append_only_update ") ||
             line.starts_with("trigger search_erased_on_erase ");
    });
    return found;
  };

  Store store(folder.path());
  EXPECT_EQ(store.Get(3)->summary.status, Status::Hold);
  EXPECT_EQ(store.Get(7)->summary.status, Status::Accepted);
  EXPECT_EQ(store.Works(3).size(), 2u);
  EXPECT_EQ(store.Log(7).back().who, "bob");
  ListFilter search;
  search.search = "Nova";
  ASSERT_EQ(store.List(search).size(), 1u);
  EXPECT_EQ(store.List(search).front().id, 3);
  // The same once the search index, in its own file now, has every one.
  store.CatchUpSearch();
  ASSERT_EQ(store.List(search).size(), 1u);
  EXPECT_EQ(store.List(search).front().id, 3);
  for (const std::int64_t id : {3, 7, 8})
    EXPECT_EQ(store.FindByReceipt(store.Get(id)->receipt), id);
  // A member's last decision before the votes is their vote.
  ASSERT_EQ(store.Votes(3).size(), 1u);
  EXPECT_EQ(store.Votes(3)[0].member, "alice");
  EXPECT_EQ(store.Votes(3)[0].vote, Status::Hold);
  EXPECT_EQ(store.Votes(7)[0].vote, Status::Accepted);
  EXPECT_TRUE(store.Votes(8).empty());

  // Later steps add columns and indexes; what was there is kept as it was.
  Database raw(path());
  for (std::size_t i = 0; i < tables.size(); ++i)
    EXPECT_EQ(Rows(raw, tables[i], columns[i]), before[i]) << tables[i];
  EXPECT_EQ(unchanged(IndexesAndTriggers(raw)), unchanged(indexesAndTriggers));
  const auto triggers = IndexesAndTriggers(raw);
  for (const char* trigger : {"trigger search_erased_queued ", "trigger fields_are_json ",
                              "trigger search_erased_on_erase "}) {
    EXPECT_TRUE(std::any_of(triggers.begin(), triggers.end(), [&](const std::string& line) {
      return line.starts_with(trigger);
    })) << trigger;
  }
  // Of two identical reports kept before, the first is the one the same
  // report coming again finds.
  EXPECT_EQ(Rows(raw, "applications", "quote(id) || quote(report_hash IS NULL)"),
            (std::vector<std::string>{"30", "70", "80", "91"}));
  Statement version(raw, "PRAGMA user_version");
  ASSERT_TRUE(version.Step());
  EXPECT_EQ(version.Integer(0), SchemaVersion());
}

// Application 3 erased as the store erases.
constexpr const char* kErase =
    "UPDATE applications SET erased = 'now', report = x'', fields = '{}', name = '', handle = '', "
    "report_name = '', packet_name = '', source_detail = '', file_key = NULL WHERE id = 3";

struct Change {
  const char* what;
  const char* sql;
  const char* refusal;       // in the error; empty when the change is allowed
  bool ofTheErased = false;  // made after application 3 is erased
};

class MigratedStoreChange : public OlderSchemaStore,
                            public ::testing::WithParamInterface<Change> {};

// After the migration, on a connection as the store opens it: the statuses
// and divisions are held by their tables, and the triggers still keep the
// reports and the log.
TEST_P(MigratedStoreChange, IsRefusedOrAllowedAsBefore) {
  { Store migrate(folder.path()); }
  Database raw(path());
  const Change& change = GetParam();
  if (change.ofTheErased) raw.Execute(kErase);
  if (*change.refusal == '\0') {
    EXPECT_NO_THROW(raw.Execute(change.sql));
    return;
  }
  try {
    raw.Execute(change.sql);
    ADD_FAILURE() << "allowed";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find(change.refusal), std::string::npos) << error.what();
  }
}

constexpr const char* kForeignKey = "FOREIGN KEY constraint failed";

const Change kChanges[] = {
    {"KnownStatus", "UPDATE applications SET status = 'rejected' WHERE id = 3", ""},
    {"UnknownStatus", "UPDATE applications SET status = 'lost' WHERE id = 3", kForeignKey},
    {"NewApplicationOfAnUnknownStatus",
     "INSERT INTO applications (division, name, handle, report_name, packet_name, report, fields, "
     "source, source_detail, received, status) VALUES (2, 'M', 'M', 'M.APP', '', x'', '{}', "
     "'page', '', 'now', 'lost')",
     kForeignKey},
    {"NewApplicationOfAnUnknownDivision",
     "INSERT INTO applications (division, name, handle, report_name, packet_name, report, fields, "
     "source, source_detail, received) VALUES (9, 'M', 'M', 'M.APP', '', x'', '{}', 'page', '', "
     "'now')",
     kForeignKey},
    {"ReportChanged", "UPDATE applications SET report = x'00' WHERE id = 3",
     "a report is kept as received"},
    {"ApplicationRemoved", "DELETE FROM applications WHERE id = 8", "a report is kept as received"},
    {"ReportHashChanged", "UPDATE applications SET report_hash = x'00' WHERE id = 3",
     "a report is kept as received"},
    {"LogChanged", "UPDATE log SET note = '' WHERE application_id = 3", "the log is append-only"},
    {"LogRowRemoved", "DELETE FROM log WHERE application_id = 8", "the log is append-only"},
    // The erase: the one change of what was received, once.
    {"Erased", kErase, ""},
    {"ErasedKeepingTheName",
     "UPDATE applications SET erased = 'now', report = x'', fields = '{}', handle = '', "
     "report_name = '', packet_name = '', source_detail = '', file_key = NULL WHERE id = 3",
     "a report is kept as received"},
    {"ErasedWithAStatus",
     "UPDATE applications SET erased = 'now', status = 'rejected', report = x'', fields = '{}', "
     "name = '', handle = '', report_name = '', packet_name = '', source_detail = '', "
     "file_key = NULL WHERE id = 3",
     "a report is kept as received"},
    {"ErasedLosingItsHash",
     "UPDATE applications SET erased = 'now', report = x'', fields = '{}', name = '', "
     "handle = '', report_name = '', packet_name = '', source_detail = '', file_key = NULL, "
     "report_hash = NULL WHERE id = 3",
     "a report is kept as received"},
    {"ErasedTwice", kErase, "a report is kept as received", true},
    {"ErasedDecided", "UPDATE applications SET status = 'accepted' WHERE id = 3",
     "a report is kept as received", true},
    {"ErasedsNotesBlanked", "UPDATE log SET note = '' WHERE application_id = 3", "", true},
    {"ErasedsIntakeWhoTheSource",
     "UPDATE log SET who = 'door' WHERE application_id = 3 AND action = 'received'", "", true},
    {"ErasedsMembersWhoChanged",
     "UPDATE log SET who = 'door' WHERE application_id = 3 AND action = 'hold'",
     "the log is append-only", true},
    {"ErasedsLogRewritten", "UPDATE log SET note = 'x' WHERE application_id = 3",
     "the log is append-only", true},
};

INSTANTIATE_TEST_SUITE_P(Changes, MigratedStoreChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& param) {
                           return std::string(param.param.what);
                         });

// A status this build knows and the store's table lacks (one added to the
// status table after the store was made) is added when the store opens.
TEST_F(OlderSchemaStore, AStatusMissingFromTheTableIsAddedWhenTheStoreOpens) {
  { Store migrate(folder.path()); }
  {
    Database raw(path());
    raw.Execute("DELETE FROM statuses WHERE name = 'rejected'");
  }
  Store store(folder.path());
  EXPECT_TRUE(store.Decide(3, Status::Rejected, "alice", ""));
  EXPECT_EQ(store.Get(3)->summary.status, Status::Rejected);
}

}  // namespace
}  // namespace hq
