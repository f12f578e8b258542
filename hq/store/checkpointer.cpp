#include "hq/store/checkpointer.h"

#include "hq/log/log.h"

namespace hq {
namespace {

// SQLite's own threshold for its automatic checkpoints, in pages.
constexpr int kLogPages = 1000;

}  // namespace

Checkpointer::Checkpointer(Database& writer, const std::string& path) : writer_(writer), db_(path) {
  // The database synced before the log is begun again over what it held.
  db_.Execute("PRAGMA synchronous = FULL");
  thread_ = std::thread(&Checkpointer::Run, this);
  sqlite3_wal_hook(writer_.get(), &Checkpointer::Committed, this);
}

Checkpointer::~Checkpointer() {
  sqlite3_wal_hook(writer_.get(), nullptr, nullptr);
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

int Checkpointer::Committed(void* self, sqlite3*, const char*, int pages) {
  if (pages < kLogPages) return SQLITE_OK;
  auto& checkpointer = *static_cast<Checkpointer*>(self);
  {
    const std::lock_guard lock(checkpointer.mutex_);
    checkpointer.due_ = true;
  }
  checkpointer.wake_.notify_one();
  return SQLITE_OK;
}

void Checkpointer::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || due_; });
      if (stopping_) return;
      due_ = false;
    }
    const int code =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK && code != SQLITE_BUSY)
      log::Warning("checkpoint failed", {{"error", sqlite3_errmsg(db_.get())}});
  }
}

}  // namespace hq
