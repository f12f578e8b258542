#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "hq/store/store.h"

namespace hq {

// Runs the operator's command for each new application, one after
// another, beside the intake: `/bin/sh -c COMMAND` with KESTRION_HQ_ID,
// KESTRION_HQ_DIVISION and KESTRION_HQ_NAME in its environment and the
// application's JSON on its standard input. The applicant's texts are
// values in the environment and on the input, never part of the command.
// A command that fails is told on standard error; the application is kept
// all the same.
class Notifier {
 public:
  Notifier(Store& store, std::string command);
  ~Notifier();
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  void Tell(std::int64_t id);

 private:
  void Run();
  void RunCommand(std::int64_t id);

  Store& store_;
  std::string command_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::int64_t> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hq
