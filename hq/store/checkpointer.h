#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "hq/store/sqlite.h"

namespace hq {

// Copies the write-ahead log back into the database on a connection and
// a thread of its own, once the log has grown past a size, instead of in
// the commit that grew it: the writer's commits never wait for the copy
// nor its syncs. The checkpoint is passive: it takes no lock the writer
// or a reader waits for.
class Checkpointer {
 public:
  // Takes over `writer`'s automatic checkpoints.
  Checkpointer(Database& writer, const std::string& path);
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

 private:
  static int Committed(void* self, sqlite3* db, const char* schema, int pages);
  void Run();

  Database& writer_;
  Database db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hq
