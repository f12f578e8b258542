#include "hq/store/store.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <future>

#include "divisions/divisions.h"
#include "hq/store/report_hash.h"
#include "hq/store/schema.h"

namespace hq {
namespace {

std::string DatabasePath(const std::filesystem::path& dir) {
  // The council's data is personal: the folder and its files are the
  // owner's alone.
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0700);
  return StoreFile(dir).string();
}

std::string SearchPath(const std::string& databasePath) {
  return (std::filesystem::path(databasePath).parent_path() / SearchIndex::kFile).string();
}

// LIKE's own characters in a search are taken as themselves.
std::string LikePattern(std::string_view search) {
  std::string pattern = "%";
  for (const char c : search) {
    // The backslash is the ESCAPE character of the query, so it needs escaping too. A search for
    // 100% becomes %100\%%, where only the outer percent signs are wildcards.
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// The full-text index finds substrings of three characters or more; a
// shorter search is looked for in the indexed text as a pattern.
bool IndexFinds(std::string_view search) {
  std::size_t characters = 0;
  for (const char c : search)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return characters >= 3;
}

// The search as one FTS5 phrase: its own quotes doubled.
std::string Phrase(std::string_view search) {
  std::string phrase = "\"";
  for (const char c : search) {
    if (c == '"') phrase += '"';
    phrase += c;
  }
  return phrase + "\"";
}

// The filter's values, bound by name to a statement that uses them.
void BindFilter(Statement& statement, const ListFilter& filter) {
  auto bind = [&](const char* name, const auto& value) {
    if (const int index = statement.Parameter(name)) statement.Bind(index, value);
  };
  if (filter.division) bind(":division", std::int64_t{*filter.division});
  if (filter.status) bind(":status", StatusName(*filter.status));
  if (!filter.search.empty()) {
    bind(":match", IndexFinds(filter.search) ? Phrase(filter.search) : LikePattern(filter.search));
    bind(":like", LikePattern(filter.search));
  }
  if (filter.before > 0) bind(":before", filter.before);
  if (!filter.awaitingVoteOf.empty()) bind(":voter", filter.awaitingVoteOf);
}

// The filter's conditions but its search, `id` naming the application's id.
std::string Conditions(const ListFilter& filter, const std::string& id = "id") {
  std::string sql;
  if (filter.division) sql += " AND division = :division";
  if (filter.status) sql += " AND status = :status";
  if (filter.before > 0) sql += " AND " + id + " < :before";
  if (!filter.awaitingVoteOf.empty())
    sql += " AND NOT EXISTS (SELECT 1 FROM votes WHERE application_id = " + id +
           " AND member = :voter)";
  return sql;
}

// The rows of the search index found by the search.
std::string IndexMatches(const ListFilter& filter) {
  return IndexFinds(filter.search) ? "application_search MATCH :match"
                                   : SearchIndex::Answers() + " LIKE :match ESCAPE '\\'";
}

// The applications the search index has not reached yet that the search
// finds, read one by one. A search that JSON writes as it is is looked
// for in the fields' JSON first, which is quicker than taking it apart.
std::string NotIndexedMatches(const ListFilter& filter) {
  const bool asInJson = std::none_of(filter.search.begin(), filter.search.end(), [](char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
  return std::string(
             "id > coalesce((SELECT rowid FROM search.application_search ORDER BY rowid "
             "DESC LIMIT 1), 0) AND ") +
         (asInJson ? "fields LIKE :like ESCAPE '\\' AND " : "") + SearchIndex::kAnswers +
         " LIKE :like ESCAPE '\\'";
}

// Every application the search finds, for `id IN (...)`.
std::string Found(const ListFilter& filter) {
  return "SELECT rowid FROM search.application_search WHERE " + IndexMatches(filter) +
         " UNION ALL SELECT id FROM applications WHERE " + NotIndexedMatches(filter);
}

// After the id: the rest of a summary's columns.
constexpr const char* kSummaryRest =
    ", division, status, received, source, source_detail, name, handle, report_name, "
    "packet_name, (SELECT count(*) FROM works WHERE application_id = id), "
    "(SELECT count(*) FROM votes WHERE application_id = id AND vote = 'accepted'), "
    "(SELECT count(*) FROM votes WHERE application_id = id AND vote = 'rejected'), "
    "(SELECT count(*) FROM votes WHERE application_id = id AND vote = 'hold'), coalesce(erased, "
    "'')";

// How many columns "SELECT id" and kSummaryRest give.
constexpr int kSummaryColumns = 15;

// The filter's applications, newest first. A search reads the newest
// that the index has not reached, then the index's rows newest first, and
// stops once it has `limit` of them.
std::string ListQuery(const ListFilter& filter) {
  const std::string limit = " LIMIT " + std::to_string(filter.limit);
  if (filter.search.empty()) {
    return "SELECT id" + std::string(kSummaryRest) + " FROM applications WHERE 1" +
           Conditions(filter) + " ORDER BY id DESC" + limit;
  }
  return "SELECT id" + std::string(kSummaryRest) + " FROM applications WHERE " +
         NotIndexedMatches(filter) + Conditions(filter) +
         " UNION ALL SELECT application_search.rowid" + kSummaryRest +
         " FROM search.application_search JOIN applications ON id = application_search.rowid "
         "WHERE " +
         IndexMatches(filter) + Conditions(filter, "application_search.rowid") +
         " ORDER BY 1 DESC" + limit;
}

// The filter's applications counted by division. A search by the index
// alone (no status) is counted from the index, without reading the
// applications it found, but those deleted and not yet taken out.
std::string CountsQuery(const ListFilter& filter) {
  if (!filter.search.empty() && !filter.status && filter.awaitingVoteOf.empty() &&
      IndexFinds(filter.search)) {
    return "SELECT division, count(*) FROM (SELECT division_of(application_search) AS division "
           "FROM search.application_search WHERE application_search MATCH :match AND rowid NOT "
           "IN (SELECT id FROM search_erased) UNION ALL SELECT division FROM applications WHERE " +
           NotIndexedMatches(filter) + ") GROUP BY division";
  }
  std::string sql = "SELECT division, count(*) FROM applications WHERE 1" + Conditions(filter);
  if (!filter.search.empty()) sql += " AND id IN (" + Found(filter) + ")";
  return sql + " GROUP BY division";
}

Summary SummaryOf(const Statement& row) {
  Summary summary;
  summary.id = row.Integer(0);
  summary.division = static_cast<int>(row.Integer(1));
  summary.status = ParseStatus(row.Text(2)).value_or(Status::New);
  summary.received = row.Text(3);
  summary.origin = {row.Text(4), row.Text(5)};
  summary.name = row.Text(6);
  summary.handle = row.Text(7);
  summary.reportName = row.Text(8);
  summary.packetName = row.Text(9);
  summary.works = row.Integer(10);
  summary.tally = {static_cast<int>(row.Integer(11)), static_cast<int>(row.Integer(12)),
                   static_cast<int>(row.Integer(13))};
  summary.erased = row.Text(14);
  return summary;
}

void AddLog(Database& db, std::int64_t id, const LogEntry& entry) {
  Statement(db, "INSERT INTO log (application_id, at, who, action, note) VALUES (?, ?, ?, ?, ?)")
      .Bind(1, id)
      .Bind(2, entry.at)
      .Bind(3, entry.who)
      .Bind(4, entry.action)
      .Bind(5, entry.note)
      .Run();
}

void AddLog(Database& db, std::int64_t id, std::string_view who, std::string_view action,
            std::string_view note) {
  AddLog(db, id, {TimeNow(), std::string(who), std::string(action), std::string(note)});
}

void AddWorks(Database& db, std::int64_t id, const std::vector<Work>& works) {
  std::int64_t ordinal = 0;
  for (const Work& work : works) {
    Statement(db, "INSERT INTO works (application_id, ordinal, name, bytes) VALUES (?, ?, ?, ?)")
        .Bind(1, id)
        .Bind(2, ++ordinal)
        .Bind(3, work.name)
        .BindBlob(4, work.bytes)
        .Run();
  }
}

bool ReportTaken(Database& db, const std::string& reportHash) {
  Statement seen(db, "SELECT 1 FROM applications WHERE report_hash = ?");
  seen.BindBlob(1, reportHash);
  return seen.Step();
}

ApplicationRow RowOf(NewApplication added, const ReceiptKey& receiptKey) {
  const Application& application = added.application;
  ApplicationRow row;
  row.division = application.division;
  row.name = application.Text("RealName");
  row.handle = application.Text("Handle");
  row.reportName = application.reportName;
  row.packetName = application.packetName;
  row.report = std::move(added.report);
  row.reportHash = ReportHash(row.report);
  row.works = std::move(added.works);
  row.fields = ApplicationJson(application)["fields"].dump();
  row.source = added.origin.source;
  row.sourceDetail = added.origin.detail;
  row.received = TimeNow();
  row.fileKey = added.fileKey;
  row.receipt = MakeReceipt(receiptKey, row.report);
  row.receiptHash = ReceiptLookup(row.receipt);
  row.logWho = added.origin.detail.empty() ? added.origin.source
                                           : added.origin.source + " " + added.origin.detail;
  return row;
}

// The table of a notice's applications not told yet.
const char* UntoldTable(Notice notice) {
  return notice == Notice::New ? "untold" : "untold_decided";
}

int QuorumOn(Database& db) {
  Statement statement(db, "SELECT value FROM settings WHERE name = 'quorum'");
  return statement.Step() ? static_cast<int>(statement.Integer(0)) : 1;
}

// An application there and not erased.
bool Exists(Database& db, std::int64_t id) {
  Statement statement(db, "SELECT 1 FROM applications WHERE id = ? AND erased IS NULL");
  statement.Bind(1, id);
  return statement.Step();
}

}  // namespace

std::filesystem::path StoreFile(const std::filesystem::path& dir) {
  return dir / "kestrion-hq.sqlite3";
}

std::filesystem::path ReceiptKeyFile(const std::filesystem::path& dir) {
  return dir / "receipt.key";
}

// UTC to the second, in a fixed-width form that sorts as text in time order for four-digit years.
// gmtime_r fills the caller's struct, so threads do not share a buffer.
std::string TimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%FT%TZ", &utc);
  return text;
}

Store::Store(const std::filesystem::path& dir)
    : path_(DatabasePath(dir)),
      receiptKey_(LoadReceiptKey(ReceiptKeyFile(dir), true)),
      db_(path_),
      readers_(path_,
               [this](Database& reader) { SearchIndex::AttachTo(reader, SearchPath(path_)); }) {
  db_.Execute("PRAGMA journal_mode = WAL");
  // WAL's default (NORMAL) may lose the last commits in a power cut; an
  // application is answered as received only once it is on the disk.
  db_.Execute("PRAGMA synchronous = FULL");
  // What is deleted (an erased application above all) is written over
  // with zeros, not left in the free pages.
  db_.Execute("PRAGMA secure_delete = ON");
  MigrateSchema(db_);
  AddMissingReceipts();
  checkpointer_ = std::make_unique<Checkpointer>(db_, path_);
  search_ = std::make_unique<SearchIndex>(path_, SearchPath(path_));
  intake_ = std::make_unique<GroupCommit>(db_, mutex_, [this] { search_->Wake(); });
}

Store::~Store() = default;

std::vector<std::string> Store::Problems(bool quick, int most) {
  const std::lock_guard lock(mutex_);
  Statement check(db_, quick ? "SELECT * FROM pragma_quick_check(?)"
                             : "SELECT * FROM pragma_integrity_check(?)");
  check.Bind(1, std::int64_t{most});
  std::vector<std::string> problems;
  try {
    while (check.Step()) problems.push_back(check.Text(0));
  } catch (const StoreError& error) {
    // Damage the check itself cannot read past.
    problems.push_back(error.what());
  }
  if (problems.size() == 1 && problems.front() == "ok") problems.clear();
  return problems;
}

std::optional<std::int64_t> Store::Add(const NewApplication& added) {
  std::promise<AddOutcome> outcome;
  auto told = outcome.get_future();
  intake_->Add(RowOf(added, receiptKey_),
               [&outcome](AddOutcome done) { outcome.set_value(std::move(done)); });
  auto done = told.get();
  if (done.error) throw *done.error;
  if (done.again) return std::nullopt;
  return done.id;
}

void Store::Add(NewApplication added, AddDone done) {
  intake_->Add(RowOf(std::move(added), receiptKey_), std::move(done));
}

std::optional<std::int64_t> Store::Restore(const Restored& restored) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  const NewApplication& added = restored.added;
  const bool erased = !restored.erased.empty();
  const std::string reportHash = erased ? restored.reportHash : ReportHash(added.report);
  if (ReportTaken(db_, reportHash)) return std::nullopt;
  Statement had(db_, "SELECT 1 FROM applications WHERE id = ?");
  had.Bind(1, restored.id);
  const bool idTaken = had.Step();
  const Application& application = added.application;
  Statement insert(db_,
                   "INSERT INTO applications (id, division, name, handle, report_name, "
                   "packet_name, report, fields, source, source_detail, received, status, "
                   "file_key, report_hash, receipt_hash, erased) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  if (idTaken)
    insert.BindNull(1);
  else
    insert.Bind(1, restored.id);
  insert.Bind(2, std::int64_t{application.division})
      .Bind(3, application.Text("RealName"))
      .Bind(4, application.Text("Handle"))
      .Bind(5, application.reportName)
      .Bind(6, application.packetName)
      .BindBlob(7, added.report)
      .Bind(8, erased ? "{}" : ApplicationJson(application)["fields"].dump())
      .Bind(9, added.origin.source)
      .Bind(10, added.origin.detail)
      .Bind(11, restored.received)
      .Bind(12, StatusName(restored.status));
  if (added.fileKey.empty())
    insert.BindNull(13);
  else
    insert.Bind(13, added.fileKey);
  insert.BindBlob(14, reportHash);
  if (erased) {
    insert.BindNull(15).Bind(16, restored.erased);
  } else {
    insert.BindBlob(15, ReceiptLookup(ReceiptOf(added.report))).BindNull(16);
  }
  insert.Run();
  const std::int64_t id = sqlite3_last_insert_rowid(db_.get());
  AddWorks(db_, id, added.works);
  for (const LogEntry& entry : restored.log) AddLog(db_, id, entry);
  transaction.Commit();
  return id;
}

std::vector<Summary> Store::List(const ListFilter& filter) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  Statement statement(db, ListQuery(filter).c_str());
  BindFilter(statement, filter);
  std::vector<Summary> found;
  while (statement.Step()) found.push_back(SummaryOf(statement));
  return found;
}

std::map<int, std::int64_t> Store::Counts(const ListFilter& filter) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  ListFilter all = filter;
  all.division.reset();
  all.before = 0;
  Statement statement(db, CountsQuery(all).c_str());
  BindFilter(statement, all);
  std::map<int, std::int64_t> counts;
  for (const DivisionDescription& division : Divisions()) counts[division.number] = 0;
  while (statement.Step()) counts[static_cast<int>(statement.Integer(0))] = statement.Integer(1);
  return counts;
}

std::optional<Stored> Store::Get(std::int64_t id) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  Statement statement(db, ("SELECT id" + std::string(kSummaryRest) +
                           ", report, fields, file_key, receipt_hash, message, report_hash FROM "
                           "applications WHERE id = ?")
                              .c_str());
  statement.Bind(1, id);
  if (!statement.Step()) return std::nullopt;
  const int after = kSummaryColumns;
  Stored stored{SummaryOf(statement),
                statement.Blob(after),
                nlohmann::ordered_json::parse(statement.Text(after + 1)),
                statement.Text(after + 2),
                {},
                statement.Blob(after + 5),
                statement.Text(after + 4)};
  // Made with another key (a store brought back without its own), the
  // receipt would not be the one its sender was given: none is shown.
  const std::string receipt = ReceiptOf(stored.report);
  if (ReceiptLookup(receipt) == statement.Blob(after + 3)) stored.receipt = receipt;
  return stored;
}

std::string Store::ReceiptOf(std::string_view report) const {
  return MakeReceipt(receiptKey_, report);
}

std::optional<std::int64_t> Store::FindByReceipt(std::string_view receipt) {
  auto reader = readers_.Borrow();
  Statement statement(*reader,
                      "SELECT id FROM applications WHERE receipt_hash = ? ORDER BY id LIMIT 1");
  statement.BindBlob(1, ReceiptLookup(receipt));
  if (!statement.Step()) return std::nullopt;
  return statement.Integer(0);
}

std::optional<ApplicantStatus> Store::StatusByReceipt(std::string_view receipt) {
  auto reader = readers_.Borrow();
  Statement statement(
      *reader,
      "SELECT status, division, received, message, erased IS NOT NULL FROM applications "
      "WHERE receipt_hash = ? ORDER BY id LIMIT 1");
  statement.BindBlob(1, ReceiptLookup(receipt));
  if (!statement.Step()) return std::nullopt;
  ApplicantStatus status{ParseStatus(statement.Text(0)).value_or(Status::New),
                         static_cast<int>(statement.Integer(1)), statement.Text(2), "",
                         statement.Integer(4) != 0};
  if (status.status == Status::Accepted || status.status == Status::Rejected)
    status.message = statement.Text(3);
  return status;
}

void Store::AddMissingReceipts() {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  std::vector<std::pair<std::int64_t, std::string>> missing;
  {
    Statement statement(
        db_, "SELECT id, report FROM applications WHERE receipt_hash IS NULL AND erased IS NULL");
    while (statement.Step())
      missing.emplace_back(statement.Integer(0), ReceiptLookup(ReceiptOf(statement.Blob(1))));
  }
  for (const auto& [id, hash] : missing)
    Statement(db_, "UPDATE applications SET receipt_hash = ? WHERE id = ?")
        .BindBlob(1, hash)
        .Bind(2, id)
        .Run();
  transaction.Commit();
}

std::vector<Work> Store::Works(std::int64_t id) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  Statement statement(db,
                      "SELECT name, bytes FROM works WHERE application_id = ? ORDER BY ordinal");
  statement.Bind(1, id);
  std::vector<Work> works;
  while (statement.Step()) works.push_back({statement.Text(0), statement.Blob(1)});
  return works;
}

std::vector<LogEntry> Store::Log(std::int64_t id) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  Statement statement(db,
                      "SELECT at, who, action, note FROM log WHERE application_id = ? ORDER BY id");
  statement.Bind(1, id);
  std::vector<LogEntry> log;
  while (statement.Step())
    log.push_back({statement.Text(0), statement.Text(1), statement.Text(2), statement.Text(3)});
  return log;
}

std::optional<Decided> Store::Decide(std::int64_t id, Status vote, std::string_view who,
                                     std::string_view note) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement current(db_, "SELECT status FROM applications WHERE id = ? AND erased IS NULL");
  current.Bind(1, id);
  if (!current.Step()) return std::nullopt;
  Decided decided;
  decided.before = ParseStatus(current.Text(0)).value_or(Status::New);
  const LogEntry entry{TimeNow(), std::string(who), std::string(StatusName(vote)),
                       std::string(note)};
  Statement(db_,
            "INSERT OR REPLACE INTO votes (application_id, member, vote, at) VALUES (?, ?, ?, ?)")
      .Bind(1, id)
      .Bind(2, who)
      .Bind(3, StatusName(vote))
      .Bind(4, entry.at)
      .Run();
  AddLog(db_, id, entry);
  Tally tally;
  {
    Statement votes(db_, "SELECT vote, count(*) FROM votes WHERE application_id = ? GROUP BY vote");
    votes.Bind(1, id);
    while (votes.Step()) {
      const int count = static_cast<int>(votes.Integer(1));
      switch (ParseStatus(votes.Text(0)).value_or(Status::New)) {
        case Status::Accepted:
          tally.accept = count;
          break;
        case Status::Rejected:
          tally.reject = count;
          break;
        case Status::Hold:
          tally.hold = count;
          break;
        case Status::New:
          break;
      }
    }
  }
  decided.after = StatusOfVotes(tally, QuorumOn(db_));
  if (decided.after != decided.before) {
    Statement(db_, "UPDATE applications SET status = ? WHERE id = ?")
        .Bind(1, StatusName(decided.after))
        .Bind(2, id)
        .Run();
    AddLog(db_, id, {entry.at, "council", "status", std::string(StatusName(decided.after))});
  }
  transaction.Commit();
  return decided;
}

std::vector<Vote> Store::Votes(std::int64_t id) {
  auto reader = readers_.Borrow();
  Statement statement(
      *reader, "SELECT member, vote, at FROM votes WHERE application_id = ? ORDER BY member");
  statement.Bind(1, id);
  std::vector<Vote> votes;
  while (statement.Step())
    votes.push_back({statement.Text(0), ParseStatus(statement.Text(1)).value_or(Status::Hold),
                     statement.Text(2)});
  return votes;
}

bool Store::SetMessage(std::int64_t id, std::string_view who, std::string_view message) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  if (!Exists(db_, id)) return false;
  Statement(db_, "UPDATE applications SET message = ? WHERE id = ?")
      .Bind(1, message)
      .Bind(2, id)
      .Run();
  AddLog(db_, id, who, "message", message);
  transaction.Commit();
  return true;
}

int Store::Quorum() {
  auto reader = readers_.Borrow();
  return QuorumOn(*reader);
}

void Store::SetQuorum(int quorum) {
  const std::lock_guard lock(mutex_);
  Statement(db_, "INSERT OR REPLACE INTO settings (name, value) VALUES ('quorum', ?)")
      .Bind(1, std::int64_t{quorum})
      .Run();
}

EraseOutcome Store::Erase(std::int64_t id, std::string_view who, std::string_view reason) {
  {
    const std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement state(db_, "SELECT erased IS NOT NULL FROM applications WHERE id = ?");
    state.Bind(1, id);
    if (!state.Step()) return EraseOutcome::kUnknown;
    if (state.Integer(0) != 0) return EraseOutcome::kAlreadyErased;
    Statement(db_,
              "UPDATE applications SET erased = ?, report = x'', fields = '{}', name = '', "
              "handle = '', report_name = '', packet_name = '', source_detail = '', "
              "file_key = NULL, message = '' WHERE id = ?")
        .Bind(1, TimeNow())
        .Bind(2, id)
        .Run();
    Statement(db_, "DELETE FROM works WHERE application_id = ?").Bind(1, id).Run();
    // The notes may name the applicant, and the intake's rows name the
    // source's detail (a user record, a file).
    Statement(db_,
              "UPDATE log SET note = '', who = CASE WHEN action IN ('received', 'again') THEN "
              "(SELECT source FROM applications WHERE id = ?1) ELSE who END "
              "WHERE application_id = ?1")
        .Bind(1, id)
        .Run();
    AddLog(db_, id, who, "erased", reason);
    transaction.Commit();
  }
  // The index takes the application out (queued by a trigger) and writes
  // over what it freed; then the store's log is emptied, the queue's
  // last change with it.
  search_->CatchUp();
  const std::lock_guard lock(mutex_);
  EmptyWriteAheadLog(db_);
  return EraseOutcome::kErased;
}

std::vector<std::int64_t> Store::DecidedBefore(std::string_view before) {
  auto reader = readers_.Borrow();
  Statement statement(*reader,
                      "SELECT id FROM applications WHERE erased IS NULL AND status IN "
                      "('accepted', 'rejected') AND (SELECT max(at) FROM log WHERE "
                      "application_id = applications.id AND action = applications.status) < ? "
                      "ORDER BY id");
  statement.Bind(1, before);
  std::vector<std::int64_t> ids;
  while (statement.Step()) ids.push_back(statement.Integer(0));
  return ids;
}

bool Store::AddNote(std::int64_t id, std::string_view who, std::string_view note) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  if (!Exists(db_, id)) return false;
  AddLog(db_, id, who, "note", note);
  transaction.Commit();
  return true;
}

bool Store::SetMember(std::string_view name, std::string_view passwordHash) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement update(db_, "UPDATE council SET password_hash = ? WHERE name = ?");
  update.Bind(1, passwordHash).Bind(2, name).Run();
  // Counts the rows the UPDATE matched, even if the hash is the same, so 0 means there is no such
  // member. It must be read before another statement changes it.
  const bool added = sqlite3_changes(db_.get()) == 0;
  if (added) {
    Statement(db_, "INSERT INTO council (name, password_hash, added) VALUES (?, ?, ?)")
        .Bind(1, name)
        .Bind(2, passwordHash)
        .Bind(3, TimeNow())
        .Run();
  } else {
    // A new password ends the sessions opened with the old one.
    Statement(db_, "DELETE FROM sessions WHERE member = ?").Bind(1, name).Run();
  }
  transaction.Commit();
  return added;
}

// The foreign key deletes the member's sessions in the same statement; the change count leaves
// those out, so it is 1 or 0.
bool Store::RemoveMember(std::string_view name) {
  const std::lock_guard lock(mutex_);
  Statement(db_, "DELETE FROM council WHERE name = ?").Bind(1, name).Run();
  return sqlite3_changes(db_.get()) > 0;
}

std::optional<std::string> Store::MemberHash(std::string_view name) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  Statement statement(db, "SELECT password_hash FROM council WHERE name = ?");
  statement.Bind(1, name);
  if (!statement.Step()) return std::nullopt;
  return statement.Text(0);
}

void Store::LockMember(std::string_view name, std::int64_t until) {
  const std::lock_guard lock(mutex_);
  Statement(db_, "INSERT OR REPLACE INTO member_locks (name, until) VALUES (?, ?)")
      .Bind(1, name)
      .Bind(2, until)
      .Run();
}

std::optional<std::int64_t> Store::LockedUntil(std::string_view name, std::int64_t now) {
  auto reader = readers_.Borrow();
  Statement statement(*reader, "SELECT until FROM member_locks WHERE name = ? AND until > ?");
  statement.Bind(1, name).Bind(2, now);
  if (!statement.Step()) return std::nullopt;
  return statement.Integer(0);
}

bool Store::Unlock(std::string_view name) {
  const std::lock_guard lock(mutex_);
  Statement(db_, "DELETE FROM member_locks WHERE name = ?").Bind(1, name).Run();
  return sqlite3_changes(db_.get()) > 0;
}

std::vector<Member> Store::Members(std::int64_t now) {
  const std::lock_guard lock(mutex_);
  Statement statement(db_,
                      "SELECT council.name, added, last_login, until FROM council LEFT JOIN "
                      "member_locks ON member_locks.name = council.name AND until > ? "
                      "ORDER BY council.name");
  statement.Bind(1, now);
  std::vector<Member> members;
  while (statement.Step()) {
    members.push_back({statement.Text(0), statement.Text(1), statement.Text(2), std::nullopt});
    if (!statement.IsNull(3)) members.back().lockedUntil = statement.Integer(3);
  }
  return members;
}

std::vector<std::int64_t> Store::Untold(Notice notice) {
  const std::lock_guard lock(mutex_);
  Statement statement(db_, (std::string("SELECT application_id FROM ") + UntoldTable(notice) +
                            " ORDER BY application_id")
                               .c_str());
  std::vector<std::int64_t> ids;
  while (statement.Step()) ids.push_back(statement.Integer(0));
  return ids;
}

void Store::SetUntold(const std::vector<std::int64_t>& ids, Notice notice) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  const std::string table = UntoldTable(notice);
  db_.Execute(("DELETE FROM " + table).c_str());
  for (const std::int64_t id : ids)
    Statement(db_, ("INSERT OR IGNORE INTO " + table + " (application_id) VALUES (?)").c_str())
        .Bind(1, id)
        .Run();
  transaction.Commit();
}

void Store::AddSession(std::string_view tokenHash, std::string_view member, std::int64_t now,
                       std::int64_t expires) {
  const std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement(db_, "DELETE FROM sessions WHERE expires <= ?").Bind(1, now).Run();
  Statement(db_, "UPDATE council SET last_login = ? WHERE name = ?")
      .Bind(1, TimeNow())
      .Bind(2, member)
      .Run();
  Statement(db_, "INSERT INTO sessions (token_hash, member, expires) VALUES (?, ?, ?)")
      .BindBlob(1, tokenHash)
      .Bind(2, member)
      .Bind(3, expires)
      .Run();
  transaction.Commit();
}

std::optional<std::string> Store::SessionMember(std::string_view tokenHash, std::int64_t now) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  Statement statement(db, "SELECT member FROM sessions WHERE token_hash = ? AND expires > ?");
  statement.BindBlob(1, tokenHash).Bind(2, now);
  if (!statement.Step()) return std::nullopt;
  return statement.Text(0);
}

// An unknown token is no error; nothing is deleted.
void Store::RemoveSession(std::string_view tokenHash) {
  const std::lock_guard lock(mutex_);
  Statement(db_, "DELETE FROM sessions WHERE token_hash = ?").BindBlob(1, tokenHash).Run();
}

bool Store::AddNode(std::string_view name, std::string_view tokenHash) {
  const std::lock_guard lock(mutex_);
  // The insert is skipped if the name or the token hash is already there, since both are unique.
  // The existing node keeps its token, and the change count of 0 becomes false.
  Statement(db_, "INSERT OR IGNORE INTO nodes (name, token_hash, added) VALUES (?, ?, ?)")
      .Bind(1, name)
      .BindBlob(2, tokenHash)
      .Bind(3, TimeNow())
      .Run();
  return sqlite3_changes(db_.get()) > 0;
}

bool Store::RemoveNode(std::string_view name) {
  const std::lock_guard lock(mutex_);
  Statement(db_, "DELETE FROM nodes WHERE name = ?").Bind(1, name).Run();
  return sqlite3_changes(db_.get()) > 0;
}

void Store::CatchUpSearch() {
  search_->CatchUp();
}

std::optional<std::string> Store::NodeByToken(std::string_view tokenHash) {
  auto reader = readers_.Borrow();
  Database& db = *reader;
  Statement statement(db, "SELECT name FROM nodes WHERE token_hash = ?");
  statement.BindBlob(1, tokenHash);
  if (!statement.Step()) return std::nullopt;
  return statement.Text(0);
}

}  // namespace hq
