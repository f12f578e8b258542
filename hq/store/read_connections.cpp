#include "hq/store/read_connections.h"

namespace hq {

ReadConnections::Borrowed ReadConnections::Borrow() {
  {
    const std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto db = std::move(idle_.back());
      idle_.pop_back();
      return {*this, std::move(db)};
    }
  }
  auto db = std::make_unique<Database>(path_, Database::ReadOnly{});
  ready_(*db);
  return {*this, std::move(db)};
}

void ReadConnections::GiveBack(std::unique_ptr<Database> db) {
  const std::lock_guard lock(mutex_);
  idle_.push_back(std::move(db));
}

}  // namespace hq
