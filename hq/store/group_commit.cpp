#include "hq/store/group_commit.h"

#include "hq/log/log.h"

namespace hq {

GroupCommit::GroupCommit(Database& db, std::mutex& lock, std::function<void()> committed)
    : db_(db),
      dbLock_(lock),
      committed_(std::move(committed)),
      begin_(db, "BEGIN IMMEDIATE"),
      commit_(db, "COMMIT"),
      savepoint_(db, "SAVEPOINT application"),
      release_(db, "RELEASE application"),
      rollbackTo_(db, "ROLLBACK TO application"),
      seen_(db, "SELECT id, erased IS NOT NULL FROM applications WHERE report_hash = ?"),
      application_(db,
                   "INSERT INTO applications (division, name, handle, report_name, packet_name, "
                   "report, fields, source, source_detail, received, file_key, report_hash, "
                   "receipt_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      work_(db,
            "INSERT INTO works (application_id, ordinal, name, bytes) SELECT ?1, "
            "(SELECT coalesce(max(ordinal), 0) + 1 FROM works WHERE application_id = ?1), ?2, ?3 "
            "WHERE NOT EXISTS (SELECT 1 FROM works WHERE application_id = ?1 AND bytes = ?3)"),
      log_(db, "INSERT INTO log (application_id, at, who, action, note) VALUES (?, ?, ?, ?, '')"),
      teller_(&GroupCommit::Tell, this),
      thread_(&GroupCommit::Run, this) {}

GroupCommit::~GroupCommit() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  {
    const std::lock_guard lock(toldMutex_);
    written_ = true;
  }
  toTell_.notify_one();
  teller_.join();
}

void GroupCommit::Add(ApplicationRow row, AddDone done) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(row), std::move(done)});
  }
  wake_.notify_one();
}

void GroupCommit::Run() {
  for (;;) {
    std::vector<Waiting> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
    }
    std::vector<AddOutcome> outcomes;
    {
      // The batch is taken once the connection is the writer's: all that
      // came while it was busy (the last commit's sync, a council
      // member's decision) goes into this one commit.
      const std::lock_guard db(dbLock_);
      {
        const std::lock_guard lock(mutex_);
        batch.swap(waiting_);
      }
      outcomes = Commit(batch);
    }
    {
      const std::lock_guard lock(toldMutex_);
      committedBatches_.push_back({std::move(batch), std::move(outcomes)});
    }
    toTell_.notify_one();
    committed_();
  }
}

void GroupCommit::Tell() {
  std::vector<Committed> told;
  for (;;) {
    {
      std::unique_lock lock(toldMutex_);
      toTell_.wait(lock, [&] { return written_ || !committedBatches_.empty(); });
      if (committedBatches_.empty()) return;
      told.swap(committedBatches_);
    }
    const log::Batch lines;
    for (Committed& commit : told)
      for (std::size_t i = 0; i < commit.batch.size(); ++i)
        commit.batch[i].done(std::move(commit.outcomes[i]));
    told.clear();
  }
}

std::vector<AddOutcome> GroupCommit::Commit(const std::vector<Waiting>& batch) {
  std::vector<AddOutcome> outcomes(batch.size());
  // SQLite ends the transaction itself on some failures (a full disk, no
  // memory): then nothing of the batch is written.
  auto inTransaction = [&] { return sqlite3_get_autocommit(db_.get()) == 0; };
  try {
    Using(begin_)->Run();
    for (std::size_t i = 0; i < batch.size(); ++i) {
      Using(savepoint_)->Run();
      try {
        outcomes[i] = Insert(batch[i].row);
        if (outcomes[i].id) outcomes[i].receipt = batch[i].row.receipt;
      } catch (const StoreError& error) {
        if (!inTransaction()) throw;
        Using(rollbackTo_)->Run();
        outcomes[i].error = error;
      }
      Using(release_)->Run();
    }
    Using(commit_)->Run();
  } catch (const StoreError& error) {
    if (inTransaction()) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& outcome : outcomes) outcome = {std::nullopt, error, false, {}};
  }
  return outcomes;
}

AddOutcome GroupCommit::Insert(const ApplicationRow& row) {
  AddOutcome outcome;
  {
    Using seen(seen_);
    seen->BindBlob(1, row.reportHash);
    if (seen->Step()) outcome = {seen->Integer(0), std::nullopt, true, {}, seen->Integer(1) != 0};
  }
  // An erased application's report sent again (a copy left in a spool):
  // not taken again, and nothing of it written.
  if (outcome.erased) return outcome;
  if (!outcome.again) {
    Using insert(application_);
    insert->Bind(1, row.division)
        .Bind(2, row.name)
        .Bind(3, row.handle)
        .Bind(4, row.reportName)
        .Bind(5, row.packetName)
        .BindBlob(6, row.report)
        .Bind(7, row.fields)
        .Bind(8, row.source)
        .Bind(9, row.sourceDetail)
        .Bind(10, row.received)
        .BindBlob(12, row.reportHash);
    if (row.fileKey.empty())
      insert->BindNull(11);
    else
      insert->Bind(11, row.fileKey);
    insert->BindBlob(13, row.receiptHash);
    insert->Run();
    outcome.id = sqlite3_last_insert_rowid(db_.get());
  }
  const std::int64_t id = *outcome.id;
  // Works sent again with their report are there already: only those new
  // by their bytes are added.
  for (const Work& work : row.works) {
    Using insert(work_);
    insert->Bind(1, id).Bind(2, work.name).BindBlob(3, work.bytes).Run();
  }
  Using log(log_);
  log->Bind(1, id)
      .Bind(2, row.received)
      .Bind(3, row.logWho)
      .Bind(4, outcome.again ? "again" : "received")
      .Run();
  return outcome;
}

}  // namespace hq
