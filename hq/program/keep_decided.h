#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "hq/store/store.h"

namespace hq {

// Erases the applications accepted or rejected `days` days ago or more
// (reason "kept DAYS days after the decision"): once when made, before it
// returns, then every hour while it lives.
class KeepDecided {
 public:
  KeepDecided(Store& store, int days);
  ~KeepDecided();
  KeepDecided(const KeepDecided&) = delete;
  KeepDecided& operator=(const KeepDecided&) = delete;

 private:
  void EraseDue();
  void Run();

  Store& store_;
  int days_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hq
