#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hq/store/store.h"

namespace hq {

// Runs the operator's command for each new application, beside the
// intake: `/bin/sh -c COMMAND` with KESTRION_HQ_ID, KESTRION_HQ_DIVISION
// and KESTRION_HQ_NAME in its environment and the application's JSON on
// its standard input. For each one decided (Notice::Decided, --on-decided)
// the environment has KESTRION_HQ_ID, KESTRION_HQ_DIVISION,
// KESTRION_HQ_STATUS and KESTRION_HQ_RECEIPT, and the JSON also the status,
// the receipt and the council's message; never the notes. The applicant's texts are values in the
// environment and on the input, never part of the command. A command that fails is logged; the
// application is kept all the same.
//
// At most `kAtOnce` commands run at once, each in a process group of its
// own that is killed when it outlasts `timeLimit`. When the notifier ends
// (the server stopping), the running commands' groups are ended too, and
// the applications not told yet, those cut short included, are kept in the
// store: the next notifier tells them first.
class Notifier {
 public:
  static constexpr int kAtOnce = 2;

  Notifier(Store& store, std::string command, std::chrono::seconds timeLimit,
           Notice notice = Notice::New);
  ~Notifier();
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  void Tell(std::int64_t id);
  // Waits until every application told so far has had its command run.
  void Finish();

 private:
  void Run();
  // False when it was cut short by the end.
  bool RunCommand(std::int64_t id);

  Store& store_;
  Notice notice_;
  std::string command_;
  std::chrono::seconds timeLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int running_ = 0;
  std::deque<std::int64_t> queue_;
  std::vector<std::int64_t> cutShort_;
  bool stopping_ = false;
  bool keptBefore_ = false;  // the store held untold ones at the start
  std::vector<std::thread> threads_;
};

}  // namespace hq
