#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hq/store/sqlite.h"

namespace hq {

// Read-only connections to one database, opened as they are first needed
// (and made ready by `ready`) and kept for the next reader. In WAL mode a
// reader sees the last commit and never waits for the writer, nor the
// writer for it.
class ReadConnections {
 public:
  ReadConnections(std::string path, std::function<void(Database&)> ready)
      : path_(std::move(path)), ready_(std::move(ready)) {}

  // A connection of the caller's own until it is dropped.
  class Borrowed {
   public:
    Borrowed(ReadConnections& pool, std::unique_ptr<Database> db)
        : pool_(pool), db_(std::move(db)) {}
    ~Borrowed() { pool_.GiveBack(std::move(db_)); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    Database& operator*() { return *db_; }

   private:
    ReadConnections& pool_;
    std::unique_ptr<Database> db_;
  };

  Borrowed Borrow();

 private:
  void GiveBack(std::unique_ptr<Database> db);

  std::string path_;
  std::function<void(Database&)> ready_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Database>> idle_;
};

}  // namespace hq
