#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hq {

// A failure of the database; `full` when the disk had no room for it.
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& what, int code);
  int code() const { return code_; }
  bool full() const { return (code_ & 0xFF) == SQLITE_FULL; }

 private:
  int code_;
};

// One open SQLite database, its foreign keys checked.
class Database {
 public:
  explicit Database(const std::string& path);
  // Read-only, for a connection that only reads beside the writer.
  struct ReadOnly {};
  Database(const std::string& path, ReadOnly);
  // Read-write, taking `file:` URIs in ATTACH (to attach another database
  // read-only).
  struct Uris {};
  Database(const std::string& path, Uris);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* get() const { return db_; }
  void Execute(const char* sql);
  // Throws StoreError naming `doing` when `code` is not a success.
  void Check(int code, std::string_view doing) const;

 private:
  Database(const std::string& path, int flags);
  sqlite3* db_ = nullptr;
};

// A prepared statement; values are bound by position, never written into
// the SQL.
class Statement {
 public:
  Statement(Database& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindNull(int index);
  sqlite3_stmt* get() const { return statement_; }
  // The index of the parameter `name` (":name"), 0 when it has none.
  int Parameter(const char* name) const;
  // Steps once: true while a row is there.
  bool Step();
  // Steps to the end, for a statement without rows.
  void Run();
  // Back to its start with nothing bound, to run again.
  void Reset();

  std::int64_t Integer(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;
  bool IsNull(int column) const;

 private:
  Database& db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Resets a statement kept prepared when it goes out of scope, so that a
// read left half-stepped holds no snapshot open.
class Using {
 public:
  explicit Using(Statement& statement) : statement_(statement) { statement_.Reset(); }
  ~Using() { statement_.Reset(); }
  Using(const Using&) = delete;
  Using& operator=(const Using&) = delete;
  Statement* operator->() { return &statement_; }

 private:
  Statement& statement_;
};

// A write transaction, taken at once (BEGIN IMMEDIATE) and rolled back
// unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool open_ = true;
};

// Copies the main database's write-ahead log back and truncates it, so
// that no page it held stays there (after an erase); waits for readers as
// long as the busy timeout, then throws.
void EmptyWriteAheadLog(Database& db);

}  // namespace hq
