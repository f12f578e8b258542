#include "hq/store/schema.h"

#include <array>
#include <string>

namespace hq {
namespace {

// Each step takes the schema from its index to the next version. A step,
// once released, is never changed: a new one is added.
constexpr std::array kSteps = {
    R"sql(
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
)sql",
    R"sql(
CREATE TABLE member_locks (
  name TEXT PRIMARY KEY REFERENCES council (name) ON DELETE CASCADE ON UPDATE CASCADE,
  until INTEGER NOT NULL
);
)sql",
    // The council's list by status (and its counts by division) indexed;
    // every answer searchable, as substrings of three characters or more,
    // kept in step with the applications by triggers.
    R"sql(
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
)sql",
    // The search index moves to a file of its own, written beside the
    // intake (see SearchIndex); applications deleted are queued for it.
    R"sql(
DROP TRIGGER application_search_insert;
DROP TRIGGER application_search_delete;
DROP TABLE application_search;
CREATE TABLE search_erased (id INTEGER NOT NULL);
CREATE TRIGGER search_erased_queued AFTER DELETE ON applications
  BEGIN INSERT INTO search_erased (id) VALUES (old.id); END;
CREATE TRIGGER fields_are_json BEFORE INSERT ON applications WHEN NOT json_valid(new.fields)
  BEGIN SELECT RAISE(ABORT, 'the fields are not JSON'); END;
)sql",
};

}  // namespace

int SchemaVersion() {
  return static_cast<int>(kSteps.size());
}

void MigrateSchema(Database& db) {
  Transaction transaction(db);
  const auto found = [&] {
    // Finished before the steps run: a table is not dropped under a
    // statement still reading.
    Statement version(db, "PRAGMA user_version");
    version.Step();
    return version.Integer(0);
  }();
  if (found > SchemaVersion()) {
    throw StoreError("the database is of a newer kestrion-hq (schema " + std::to_string(found) +
                         ", this one knows " + std::to_string(SchemaVersion()) + ")",
                     SQLITE_ERROR);
  }
  for (auto step = found; step < SchemaVersion(); ++step) db.Execute(kSteps[step]);
  if (found != SchemaVersion())
    db.Execute(("PRAGMA user_version = " + std::to_string(SchemaVersion())).c_str());
  transaction.Commit();
}

}  // namespace hq
