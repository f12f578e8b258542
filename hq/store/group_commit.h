#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "hq/store/application_row.h"

namespace hq {

// The intake's writer: applications handed in while a commit syncs wait,
// and the next commit writes all of them in one transaction, each in its
// own savepoint (a row that fails, fails alone), with one sync. Each is
// told its outcome only after the commit holding it has returned; a
// commit that fails fails every application in it. The statements are
// prepared once, on the writer's connection, used under `lock`.
// `committed` is called on the writer's thread after each commit. The
// outcomes are told on a thread of their own, in the order of the
// commits, so the writer goes on to the next commit meanwhile; the lines
// a commit's outcomes log are written together (see log::Batch).
class GroupCommit {
 public:
  GroupCommit(
      Database& db, std::mutex& lock, std::function<void()> committed = [] {});
  // Writes what was handed in before it ends.
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // `done` is called on the thread that tells the outcomes.
  void Add(ApplicationRow row, AddDone done);

 private:
  struct Waiting {
    ApplicationRow row;
    AddDone done;
  };
  struct Committed {
    std::vector<Waiting> batch;
    std::vector<AddOutcome> outcomes;
  };
  void Run();
  void Tell();
  // Under the connection's lock.
  std::vector<AddOutcome> Commit(const std::vector<Waiting>& batch);
  AddOutcome Insert(const ApplicationRow& row);

  Database& db_;
  std::mutex& dbLock_;
  std::function<void()> committed_;
  Statement begin_, commit_, savepoint_, release_, rollbackTo_;
  Statement seen_, application_, work_, log_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Waiting> waiting_;
  bool stopping_ = false;

  std::mutex toldMutex_;
  std::condition_variable toTell_;
  std::vector<Committed> committedBatches_;
  bool written_ = false;

  std::thread teller_;
  std::thread thread_;
};

}  // namespace hq
