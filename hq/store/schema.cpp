#include "hq/store/schema.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "divisions/divisions.h"
#include "hq/store/report_hash.h"
#include "hq/store/statuses.h"

namespace hq {
namespace {

// One step of the schema: its SQL, then the table it builds anew, if any.
// SQLite changes a table's constraints only by building it anew: the SQL
// creates TABLE_rebuilt as the table is to be, and Rebuild moves the rows
// into it with their ids and gives it the table's name, indexes and
// triggers.
struct Step {
  const char* sql;
  const char* rebuilt = nullptr;
};

// Each step takes the schema from its index to the next version. A step,
// once released, is never changed: a new one is added.
constexpr std::array kSteps = {
    Step{R"sql(
CREATE TABLE applications (
  id INTEGER PRIMARY KEY,
  division INTEGER NOT NULL CHECK (division BETWEEN 1 AND 6),
  name TEXT NOT NULL,
  handle TEXT NOT NULL,
  report_name TEXT NOT NULL,
  packet_name TEXT NOT NULL,
  report BLOB NOT NULL,
  fields TEXT NOT NULL,
  source TEXT NOT NULL CHECK (source IN ('page', 'door', 'telnet', 'import', 'node')),
  source_detail TEXT NOT NULL,
  received TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'new' CHECK (status IN ('new', 'hold', 'accepted', 'rejected')),
  file_key TEXT UNIQUE
);
CREATE INDEX applications_by_division ON applications (division, id);
CREATE TABLE works (
  application_id INTEGER NOT NULL REFERENCES applications (id),
  ordinal INTEGER NOT NULL,
  name TEXT NOT NULL,
  bytes BLOB NOT NULL,
  PRIMARY KEY (application_id, ordinal)
);
CREATE TABLE log (
  id INTEGER PRIMARY KEY,
  application_id INTEGER NOT NULL REFERENCES applications (id),
  at TEXT NOT NULL,
  who TEXT NOT NULL,
  action TEXT NOT NULL,
  note TEXT NOT NULL
);
CREATE INDEX log_by_application ON log (application_id, id);
CREATE TRIGGER log_is_append_only_update BEFORE UPDATE ON log
  BEGIN SELECT RAISE(ABORT, 'the log is append-only'); END;
CREATE TRIGGER log_is_append_only_delete BEFORE DELETE ON log
  BEGIN SELECT RAISE(ABORT, 'the log is append-only'); END;
CREATE TRIGGER reports_are_kept_update BEFORE UPDATE OF division, report, fields, received, source,
  source_detail, file_key ON applications
  BEGIN SELECT RAISE(ABORT, 'a report is kept as received'); END;
CREATE TRIGGER reports_are_kept_delete BEFORE DELETE ON applications
  BEGIN SELECT RAISE(ABORT, 'a report is kept as received'); END;
CREATE TABLE council (
  name TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  added TEXT NOT NULL
);
CREATE TABLE sessions (
  token_hash BLOB PRIMARY KEY,
  member TEXT NOT NULL REFERENCES council (name) ON DELETE CASCADE ON UPDATE CASCADE,
  expires INTEGER NOT NULL
);
CREATE TABLE nodes (
  name TEXT PRIMARY KEY,
  token_hash BLOB NOT NULL UNIQUE,
  added TEXT NOT NULL
);
)sql"},
    Step{R"sql(
CREATE TABLE member_locks (
  name TEXT PRIMARY KEY REFERENCES council (name) ON DELETE CASCADE ON UPDATE CASCADE,
  until INTEGER NOT NULL
);
)sql"},
    // The council's list by status (and its counts by division) indexed;
    // every answer searchable, as substrings of three characters or more,
    // kept in step with the applications by triggers.
    Step{R"sql(
CREATE INDEX applications_by_status ON applications (status, id);
CREATE INDEX applications_by_status_division ON applications (status, division);
CREATE VIRTUAL TABLE application_search USING fts5 (answers, tokenize = 'trigram');
INSERT INTO application_search (rowid, answers)
  SELECT id, (SELECT group_concat(value, char(10)) FROM json_each(fields)) FROM applications;
CREATE TRIGGER application_search_insert AFTER INSERT ON applications
  BEGIN INSERT INTO application_search (rowid, answers)
    SELECT new.id, group_concat(value, char(10)) FROM json_each(new.fields); END;
CREATE TRIGGER application_search_delete AFTER DELETE ON applications
  BEGIN DELETE FROM application_search WHERE rowid = old.id; END;
)sql"},
    Step{R"sql(
ALTER TABLE council ADD COLUMN last_login TEXT;
)sql"},
    // The statuses and divisions as tables the program fills from its own
    // (AddFacts), which the applications refer to instead of checking a
    // list: a new status is a row, not a rebuild.
    Step{R"sql(
CREATE TABLE statuses (name TEXT PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE divisions (number INTEGER PRIMARY KEY);
CREATE TABLE applications_rebuilt (
  id INTEGER PRIMARY KEY,
  division INTEGER NOT NULL REFERENCES divisions (number),
  name TEXT NOT NULL,
  handle TEXT NOT NULL,
  report_name TEXT NOT NULL,
  packet_name TEXT NOT NULL,
  report BLOB NOT NULL,
  fields TEXT NOT NULL,
  source TEXT NOT NULL CHECK (source IN ('page', 'door', 'telnet', 'import', 'node')),
  source_detail TEXT NOT NULL,
  received TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'new' REFERENCES statuses (name),
  file_key TEXT UNIQUE
);
)sql",
         "applications"},
    Step{R"sql(
CREATE TABLE untold (
  application_id INTEGER PRIMARY KEY REFERENCES applications (id)
);
)sql"},
    // One application for the same report's bytes however often they come:
    // each report's hash, unique. Of the identical reports kept before, the
    // first is hashed and the later copies stay as they are.
    Step{R"sql(
ALTER TABLE applications ADD COLUMN report_hash BLOB;
UPDATE applications SET report_hash = report_hash(report)
  WHERE id IN (SELECT min(id) FROM applications GROUP BY report);
CREATE UNIQUE INDEX applications_by_report ON applications (report_hash);
DROP TRIGGER reports_are_kept_update;
CREATE TRIGGER reports_are_kept_update BEFORE UPDATE OF division, report, fields, received, source,
  source_detail, file_key, report_hash ON applications
  BEGIN SELECT RAISE(ABORT, 'a report is kept as received'); END;
)sql"},
    // The search index moves to a file of its own, written beside the
    // intake (see SearchIndex); applications deleted are queued for it,
    // and the fields the index reads must be JSON.
    Step{R"sql(
DROP TRIGGER application_search_insert;
DROP TRIGGER application_search_delete;
DROP TABLE application_search;
CREATE TABLE search_erased (id INTEGER NOT NULL);
CREATE TRIGGER search_erased_queued AFTER DELETE ON applications
  BEGIN INSERT INTO search_erased (id) VALUES (old.id); END;
CREATE TRIGGER fields_are_json BEFORE INSERT ON applications WHEN NOT json_valid(new.fields)
  BEGIN SELECT RAISE(ABORT, 'the fields are not JSON'); END;
)sql"},
    // Each application's receipt, found by its hash (the receipt itself is
    // made again from the report when shown); the store fills it for the
    // applications before it when it opens.
    Step{R"sql(
ALTER TABLE applications ADD COLUMN receipt_hash BLOB;
CREATE INDEX applications_by_receipt ON applications (receipt_hash);
)sql"},
    // Each member's own vote on an application, which its status follows
    // under the quorum kept in the settings; the council's words to the
    // applicant. A member's last decision before is their vote.
    Step{R"sql(
CREATE TABLE votes (
  application_id INTEGER NOT NULL REFERENCES applications (id),
  member TEXT NOT NULL,
  vote TEXT NOT NULL REFERENCES statuses (name),
  at TEXT NOT NULL,
  PRIMARY KEY (application_id, member)
) WITHOUT ROWID;
CREATE INDEX votes_by_member ON votes (member, application_id);
INSERT INTO votes (application_id, member, vote, at)
  SELECT application_id, who, action, at FROM log AS decided
  WHERE action IN ('hold', 'accepted', 'rejected') AND id = (SELECT max(id) FROM log
    WHERE application_id = decided.application_id AND who = decided.who
    AND action IN ('hold', 'accepted', 'rejected'));
CREATE TABLE settings (name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
ALTER TABLE applications ADD COLUMN message TEXT NOT NULL DEFAULT '';
)sql"},
    Step{R"sql(
CREATE TABLE untold_decided (
  application_id INTEGER PRIMARY KEY REFERENCES applications (id)
);
)sql"},
    // An application erased on request: when, in `erased`; its report,
    // fields, names, source's detail, file key and the council's message
    // emptied, once, keeping its id, division, status, time, source and
    // report's hash (the same bytes are not taken again). No other change
    // of what was received, and none at all of an erased one. Its log's
    // notes may be blanked, and the intake's rows' who (which names the
    // source's detail) set to the source alone. The search index is told
    // of it as of a delete.
    Step{R"sql(
ALTER TABLE applications ADD COLUMN erased TEXT;
DROP TRIGGER reports_are_kept_update;
CREATE TRIGGER reports_are_kept_update BEFORE UPDATE ON applications
  WHEN old.erased IS NOT NULL
    OR new.id IS NOT old.id OR new.division IS NOT old.division
    OR new.received IS NOT old.received OR new.source IS NOT old.source
    OR new.report_hash IS NOT old.report_hash
    OR (new.receipt_hash IS NOT old.receipt_hash AND old.receipt_hash IS NOT NULL)
    OR (new.erased IS NULL AND (new.report IS NOT old.report OR new.fields IS NOT old.fields
      OR new.source_detail IS NOT old.source_detail OR new.file_key IS NOT old.file_key))
    OR (new.erased IS NOT NULL AND (new.status IS NOT old.status OR new.report IS NOT x''
      OR new.fields IS NOT '{}' OR new.name IS NOT '' OR new.handle IS NOT ''
      OR new.report_name IS NOT '' OR new.packet_name IS NOT '' OR new.source_detail IS NOT ''
      OR new.file_key IS NOT NULL OR new.message IS NOT ''))
  BEGIN SELECT RAISE(ABORT, 'a report is kept as received'); END;
DROP TRIGGER log_is_append_only_update;
CREATE TRIGGER log_is_append_only_update BEFORE UPDATE ON log
  WHEN NOT EXISTS (SELECT 1 FROM applications WHERE id = old.application_id AND erased IS NOT NULL)
    OR new.id IS NOT old.id OR new.application_id IS NOT old.application_id
    OR new.at IS NOT old.at OR new.action IS NOT old.action OR new.note IS NOT ''
    OR (new.who IS NOT old.who AND (old.action NOT IN ('received', 'again')
      OR new.who IS NOT (SELECT source FROM applications WHERE id = old.application_id)))
  BEGIN SELECT RAISE(ABORT, 'the log is append-only'); END;
CREATE TRIGGER search_erased_on_erase AFTER UPDATE OF erased ON applications
  WHEN old.erased IS NULL AND new.erased IS NOT NULL
  BEGIN INSERT INTO search_erased (id) VALUES (old.id); END;
)sql"},
};

// The first version with the tables of statuses and divisions.
constexpr int kFactTables = 5;

// Adds the statuses and divisions this build knows and the tables lack.
void AddFacts(Database& db) {
  for (const StatusFacts& status : kStatuses)
    Statement(db, "INSERT OR IGNORE INTO statuses (name) VALUES (?)").Bind(1, status.name).Run();
  for (const DivisionDescription& division : Divisions()) {
    Statement(db, "INSERT OR IGNORE INTO divisions (number) VALUES (?)")
        .Bind(1, std::int64_t{division.number})
        .Run();
  }
}

// Builds `table` anew from TABLE_rebuilt, which its step created. The
// table's triggers go first, so none refuses or follows the rows' leaving
// (foreign keys are off); they and its indexes come back as they were
// created. The names are the steps' own, never a request's.
void Rebuild(Database& db, const std::string& table) {
  std::vector<std::string> triggers;
  std::vector<std::string> created;
  {
    Statement kept(db,
                   "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ? "
                   "AND type IN ('index', 'trigger') AND sql IS NOT NULL");
    kept.Bind(1, table);
    while (kept.Step()) {
      if (kept.Text(0) == "trigger") triggers.push_back(kept.Text(1));
      created.push_back(kept.Text(2));
    }
  }
  const std::string columns = [&] {
    Statement names(db, "SELECT group_concat(name, ', ') FROM pragma_table_info(?)");
    names.Bind(1, table);
    names.Step();
    return names.Text(0);
  }();
  for (const std::string& trigger : triggers) db.Execute(("DROP TRIGGER " + trigger).c_str());
  db.Execute(
      ("INSERT INTO " + table + "_rebuilt (" + columns + ") SELECT " + columns + " FROM " + table)
          .c_str());
  db.Execute(("DROP TABLE " + table).c_str());
  db.Execute(("ALTER TABLE " + table + "_rebuilt RENAME TO " + table).c_str());
  for (const std::string& sql : created) db.Execute(sql.c_str());
}

// Foreign keys off while it lives, as they were after: SQLite drops a table
// others refer to only without them, and sets them only outside a
// transaction.
class ForeignKeysOff {
 public:
  explicit ForeignKeysOff(Database& db) : db_(db) {
    Statement state(db_, "PRAGMA foreign_keys");
    were_ = state.Step() && state.Integer(0) != 0;
    db_.Execute("PRAGMA foreign_keys = OFF");
  }
  ~ForeignKeysOff() {
    if (were_) sqlite3_exec(db_.get(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  }
  ForeignKeysOff(const ForeignKeysOff&) = delete;
  ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

 private:
  Database& db_;
  bool were_ = false;
};

}  // namespace

// With one step in the array the version is 1; adding a step raises it by itself.
int SchemaVersion() {
  return static_cast<int>(kSteps.size());
}

void MigrateSchema(Database& db, int version) {
  const ForeignKeysOff foreignKeysOff(db);
  AddReportHashFunction(db);
  Transaction transaction(db);
  const std::int64_t found = [&] {
    Statement current(db, "PRAGMA user_version");
    current.Step();
    return current.Integer(0);
  }();
  if (found > SchemaVersion()) {
    throw StoreError("the database is of a newer kestrion-hq (schema " + std::to_string(found) +
                         ", this one knows " + std::to_string(SchemaVersion()) + ")",
                     SQLITE_ERROR);
  }
  for (auto step = found; step < version; ++step) {
    db.Execute(kSteps[step].sql);
    if (kSteps[step].rebuilt) Rebuild(db, kSteps[step].rebuilt);
  }
  if (std::max<std::int64_t>(found, version) >= kFactTables) AddFacts(db);
  if (found < version) {
    // The steps ran without the foreign keys: what they left must hold them.
    Statement broken(db, "PRAGMA foreign_key_check");
    if (broken.Step())
      throw StoreError("the database's table " + broken.Text(0) + " refers to a row not there",
                       SQLITE_CONSTRAINT_FOREIGNKEY);
    db.Execute(("PRAGMA user_version = " + std::to_string(version)).c_str());
  }
  transaction.Commit();
}

}  // namespace hq
