#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hq/store/sqlite.h"

namespace hq {

// The full-text index of every answer, in a database file of its own
// beside the store's, written by a thread of its own: the intake's commits
// never wait for it. It catches up with the applications committed since
// the last one it indexed, in transactions of its own, and takes out the
// applications deleted from the store (queued by a trigger in
// search_erased). A search reads the applications it has not reached yet
// (those after the newest indexed) instead.
//
// The index is derived: its commits are not synced (a power cut may take
// its last ones back, and it indexes them again), except those that take
// out deleted applications, which are synced before the queue is cleared.
// An index that is missing, behind or damaged is rebuilt from the
// applications.
class SearchIndex {
 public:
  static constexpr const char* kFile = "kestrion-hq-search.sqlite3";
  // The indexed text of an application's answers, from its `fields`.
  static constexpr const char* kAnswers =
      "(SELECT group_concat(value, char(10)) FROM json_each(fields))";

  // Attaches the index at `path` to a reader's connection as `search`,
  // with the function division_of(application_search): in a MATCH, the
  // division of the row found. Each division's answers are a column of
  // their own, so that a search is counted by division from the index
  // alone.
  static void AttachTo(Database& reader, const std::string& path);
  // The answers of a row of the index: its one column that is not NULL.
  static std::string Answers();

  // Opens (creating) the index of the store at `storePath` in `path` and
  // starts catching up.
  SearchIndex(const std::string& storePath, const std::string& path);
  ~SearchIndex();
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  // Something was committed or deleted: catch up.
  void Wake();
  // Returns once everything committed before the call is indexed, and
  // everything deleted before it is out of the index.
  void CatchUp();

 private:
  void Run();
  // One transaction's worth; false when there was nothing to do.
  bool Round();
  bool TakeOutErased();
  bool IndexNew();

  std::string storePath_;
  std::unique_ptr<Database> db_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable caughtUp_;
  bool woken_ = false;
  std::uint64_t asked_ = 0;  // catch-ups asked for
  std::uint64_t done_ = 0;   // catch-ups answered by rounds that found nothing left
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hq
