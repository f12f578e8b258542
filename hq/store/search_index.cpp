#include "hq/store/search_index.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "divisions/divisions.h"
#include "hq/log/log.h"

namespace hq {
namespace {

// Applications indexed in one transaction: larger ones make fewer
// segments for the index to merge.
constexpr int kRoundRows = 2000;
// How long the indexer lets commits gather after one woke it.
constexpr auto kGather = std::chrono::milliseconds(20);
// The index's layout: another is built again.
constexpr int kLayout = 1;
// How often it looks for what other processes committed or deleted.
constexpr auto kLook = std::chrono::seconds(1);

// `path` as a URI that opens it read-only.
std::string ReadOnlyUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[c & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro";
}

bool Damaged(const StoreError& error) {
  const int code = error.code() & 0xFF;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The index's columns, one for each division's answers, in the
// divisions' order.
std::string Columns() {
  std::string columns;
  for (const DivisionDescription& division : Divisions())
    columns += (columns.empty() ? "d" : ", d") + std::to_string(division.number);
  return columns;
}

const std::string& Create() {
  static const std::string create =
      "CREATE VIRTUAL TABLE IF NOT EXISTS application_search USING fts5 (" + Columns() +
      ", tokenize = 'trigram')";
  return create;
}

// INSERT INTO the index, each application's answers in its division's
// column, the applications chosen by `where`.
std::string Insert(const std::string& where) {
  std::string values;
  for (const DivisionDescription& division : Divisions())
    values += ", iif(division = " + std::to_string(division.number) + ", answers, NULL)";
  return "INSERT INTO application_search (rowid, " + Columns() + ") SELECT id" + values +
         " FROM (SELECT id, division, " + SearchIndex::kAnswers + " AS answers FROM " +
         "store.applications WHERE " + where + ")";
}

void DivisionOf(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int,
                sqlite3_value**) {
  Fts5PhraseIter iterator;
  int column = -1;
  api->xPhraseFirstColumn(fts, 0, &iterator, &column);
  const auto divisions = Divisions();
  if (column < 0 || column >= static_cast<int>(divisions.size()))
    sqlite3_result_null(result);
  else
    sqlite3_result_int(result, divisions[column].number);
}

fts5_api* Fts5Of(Database& db) {
  fts5_api* api = nullptr;
  Statement find(db, "SELECT fts5(?1)");
  db.Check(sqlite3_bind_pointer(find.get(), 1, &api, "fts5_api_ptr", nullptr), "fts5");
  find.Step();
  return api;
}

std::int64_t Newest(Database& db) {
  Statement newest(db, "SELECT rowid FROM application_search ORDER BY rowid DESC LIMIT 1");
  return newest.Step() ? newest.Integer(0) : 0;
}

// The index at `path`, made again when it is not a database.
std::unique_ptr<Database> Open(const std::string& path) {
  auto open = [&] {
    auto db = std::make_unique<Database>(path, Database::Uris{});
    db->Execute("PRAGMA journal_mode = WAL");
    // An erased application's text is written over, not left in the
    // pages the index frees.
    db->Execute("PRAGMA main.secure_delete = ON");
    Statement version(*db, "PRAGMA user_version");
    version.Step();
    if (version.Integer(0) != kLayout) {
      // Of another build's layout: built again from the applications.
      version.Reset();
      db->Execute("DROP TABLE IF EXISTS application_search");
      db->Execute(("PRAGMA user_version = " + std::to_string(kLayout)).c_str());
    }
    db->Execute(Create().c_str());
    return db;
  };
  try {
    return open();
  } catch (const StoreError& error) {
    if (!Damaged(error)) throw;
    log::Error("search index damaged, built again", {{"error", error.what()}});
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
    return open();
  }
}

}  // namespace

void SearchIndex::AttachTo(Database& reader, const std::string& path) {
  Statement(reader, "ATTACH DATABASE ? AS search").Bind(1, path).Run();
  fts5_api* api = Fts5Of(reader);
  if (!api) throw StoreError("this SQLite has no full-text search", SQLITE_ERROR);
  reader.Check(api->xCreateFunction(api, "division_of", nullptr, &DivisionOf, nullptr),
               "division_of");
}

std::string SearchIndex::Answers() {
  return "coalesce(" + Columns() + ")";
}

SearchIndex::SearchIndex(const std::string& storePath, const std::string& path)
    : storePath_(storePath), db_(Open(path)) {
  // Read-only, the store takes no write lock of this connection's
  // transactions, and the intake never waits for them.
  Statement(*db_, "ATTACH DATABASE ? AS store").Bind(1, ReadOnlyUri(storePath)).Run();
  thread_ = std::thread(&SearchIndex::Run, this);
}

SearchIndex::~SearchIndex() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SearchIndex::Wake() {
  {
    const std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_one();
}

void SearchIndex::CatchUp() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ask = ++asked_;
  wake_.notify_one();
  caughtUp_.wait(lock, [&] { return done_ >= ask; });
}

void SearchIndex::Run() {
  std::uint64_t taken = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, kLook, [&] { return stopping_ || woken_ || asked_ != taken; });
      if (stopping_) return;
      if (asked_ == taken)
        wake_.wait_for(lock, kGather, [&] { return stopping_ || asked_ != taken; });
      if (stopping_) return;
      woken_ = false;
      taken = asked_;
    }
    try {
      while (Round()) {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
    } catch (const StoreError& error) {
      log::Error("search index failed", {{"error", error.what()}});
      if (Damaged(error)) {
        // Built again from the applications.
        try {
          db_->Execute("DROP TABLE IF EXISTS application_search");
          db_->Execute(Create().c_str());
        } catch (const StoreError& again) {
          log::Error("search index not rebuilt", {{"error", again.what()}});
        }
      }
    }
    {
      const std::lock_guard lock(mutex_);
      done_ = taken;
    }
    caughtUp_.notify_all();
  }
}

bool SearchIndex::Round() {
  const bool erased = TakeOutErased();
  return IndexNew() || erased;
}

bool SearchIndex::IndexNew() {
  db_->Execute("PRAGMA synchronous = NORMAL");
  Transaction transaction(*db_);
  Statement index(*db_, Insert("id > ? ORDER BY id LIMIT " + std::to_string(kRoundRows)).c_str());
  index.Bind(1, Newest(*db_)).Run();
  const bool indexed = sqlite3_changes(db_->get()) > 0;
  transaction.Commit();
  return indexed;
}

bool SearchIndex::TakeOutErased() {
  std::vector<std::pair<std::int64_t, std::int64_t>> erased;  // the queue's rowid, the id
  {
    Statement queued(*db_, "SELECT rowid, id FROM store.search_erased ORDER BY rowid LIMIT 1000");
    while (queued.Step()) erased.emplace_back(queued.Integer(0), queued.Integer(1));
  }
  if (erased.empty()) return false;
  // What is taken out stays out over a power cut once the queue forgets it.
  db_->Execute("PRAGMA synchronous = FULL");
  {
    Transaction transaction(*db_);
    const std::int64_t newest = Newest(*db_);
    Statement remove(*db_, "DELETE FROM application_search WHERE rowid = ?");
    // An id the store gave again, to an application committed since.
    Statement again(*db_, Insert("id = ? AND id <= ?").c_str());
    for (const auto& [queue, id] : erased) {
      remove.Bind(1, id).Run();
      remove.Reset();
      again.Bind(1, id).Bind(2, newest).Run();
      again.Reset();
    }
    transaction.Commit();
  }
  // The rows taken out stay in the segments that held them until they
  // are merged: all of them are, and the write-ahead log is emptied, so
  // that no file holds the text (this SQLite's FTS5 has no secure-delete
  // of its own). Erases are rare; the merge rewrites the whole index.
  db_->Execute("INSERT INTO application_search (application_search) VALUES ('optimize')");
  EmptyWriteAheadLog(*db_);
  Database store(storePath_);
  Transaction transaction(store);
  Statement forget(store, "DELETE FROM search_erased WHERE rowid = ?");
  for (const auto& [queue, id] : erased) {
    forget.Bind(1, queue).Run();
    forget.Reset();
  }
  transaction.Commit();
  return true;
}

}  // namespace hq
