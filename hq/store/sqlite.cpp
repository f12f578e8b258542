#include "hq/store/sqlite.h"

namespace hq {

StoreError::StoreError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}

namespace {

constexpr int kOpenFlags = SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;

}  // namespace

Database::Database(const std::string& path)
    : Database(path, kOpenFlags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {}

Database::Database(const std::string& path, ReadOnly)
    : Database(path, kOpenFlags | SQLITE_OPEN_READONLY) {}

Database::Database(const std::string& path, Uris)
    : Database(path, kOpenFlags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI) {}

Database::Database(const std::string& path, int flags) {
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": " + message, code);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another process (a command beside the server) may hold the write lock.
  sqlite3_busy_timeout(db_, 10000);
  // The statuses and divisions an application refers to are held by
  // foreign keys, which SQLite checks only on connections that ask.
  Execute("PRAGMA foreign_keys = ON");
}

Database::~Database() {
  sqlite3_close(db_);
}

// Runs every statement in the text, as a schema step needs, and drops any rows.
void Database::Execute(const char* sql) {
  Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql);
}

void Database::Check(int code, std::string_view doing) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  throw StoreError(std::string(doing) + ": " + sqlite3_errmsg(db_), code);
}

// Compiles only the first statement of the text.
Statement::Statement(Database& db, const char* sql) : db_(db) {
  db_.Check(sqlite3_prepare_v2(db_.get(), sql, -1, &statement_, nullptr), sql);
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  db_.Check(sqlite3_bind_int64(statement_, index, value), "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // An empty text (a view of nothing among them) is still a text, not NULL.
  db_.Check(sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                                SQLITE_TRANSIENT, SQLITE_UTF8),
            "bind");
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  // An empty blob is still a blob, not NULL.
  db_.Check(sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                                SQLITE_TRANSIENT),
            "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  db_.Check(sqlite3_bind_null(statement_, index), "bind");
  return *this;
}

int Statement::Parameter(const char* name) const {
  return sqlite3_bind_parameter_index(statement_, name);
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  db_.Check(code, sqlite3_sql(statement_));
  return code == SQLITE_ROW;
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

// The length comes from SQLite, so NUL characters inside survive; NULL reads as an empty string.
std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, sqlite3_column_bytes(statement_, column)) : std::string();
}

std::string Statement::Blob(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  return bytes ? std::string(bytes, sqlite3_column_bytes(statement_, column)) : std::string();
}

// Tells NULL from 0 or empty, which the other readers return alike.
bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : db_(db) {
  db_.Execute("BEGIN IMMEDIATE");
}

// Calls SQLite directly because Execute could throw, and a destructor must not.
Transaction::~Transaction() {
  if (open_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  // Cleared only after COMMIT succeeds, so a failed commit is still rolled back.
  open_ = false;
}

void EmptyWriteAheadLog(Database& db) {
  Statement checkpoint(db, "PRAGMA main.wal_checkpoint(TRUNCATE)");
  if (checkpoint.Step() && checkpoint.Integer(0) != 0)
    throw StoreError("the write-ahead log could not be emptied: a reader held it", SQLITE_BUSY);
}

}  // namespace hq
