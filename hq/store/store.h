#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hq/receipt/receipt.h"
#include "hq/report/application.h"
#include "hq/store/application_row.h"
#include "hq/store/checkpointer.h"
#include "hq/store/group_commit.h"
#include "hq/store/read_connections.h"
#include "hq/store/search_index.h"
#include "hq/store/sqlite.h"
#include "hq/store/statuses.h"
#include "hq/store/tally.h"

namespace hq {

// Where an application came from: "page", "door" (detail: the user
// record), "telnet", "import" (detail: the file) or "node" (detail: its
// name).
struct Origin {
  std::string source;
  std::string detail;
};

struct NewApplication {
  std::string report;  // the exact bytes
  Application application;
  Origin origin;
  std::vector<Work> works;
  // For a report taken from a file: what makes it the same file, so that
  // taking it again adds nothing. Empty for one sent over HTTP.
  std::string fileKey;
};

struct Summary {
  std::int64_t id = 0;
  int division = 0;
  Status status = Status::New;
  std::string received;  // ISO 8601, UTC
  Origin origin;
  std::string name;
  std::string handle;
  std::string reportName;
  std::string packetName;
  std::int64_t works = 0;
  std::string erased;  // when it was erased, ISO 8601; empty when it was not
  Tally tally;
};

struct Stored {
  Summary summary;
  std::string report;
  nlohmann::ordered_json fields;
  std::string fileKey;  // empty for one sent over HTTP
  std::string receipt;  // empty when the key it was made with is not this store's
  std::string reportHash;
  std::string message;  // the council's words to the applicant
};

// What the applicant holding the receipt may learn: nothing that names them.
struct ApplicantStatus {
  Status status = Status::New;
  int division = 0;
  std::string received;
  std::string message;  // the council's words, once it has decided; empty before
  bool erased = false;  // nothing of it is kept but that it was here
};

// A member's vote on an application, as last cast.
struct Vote {
  std::string member;
  Status vote = Status::Hold;
  std::string at;
};

// An application's status before and after a vote.
struct Decided {
  Status before = Status::New;
  Status after = Status::New;
};

struct LogEntry {
  std::string at;
  std::string who;
  // "received", "again", "note", "message", a status's name (a member's
  // vote), or "status" (the status the votes gave it, named by the note)
  std::string action;
  std::string note;
};

// An application as a backup keeps it: its id, time, status and log as
// the store had them.
struct Restored {
  std::int64_t id = 0;
  std::string received;
  Status status = Status::New;
  NewApplication added;
  std::vector<LogEntry> log;
  // Of an application erased: when, and its report's hash (`added` holds
  // only its division and source).
  std::string erased;
  std::string reportHash;
};

// A council member as the sysop sees one.
struct Member {
  std::string name;
  std::string added;      // ISO 8601, UTC
  std::string lastLogin;  // the same, empty before the first
  std::optional<std::int64_t> lockedUntil;
};

enum class EraseOutcome { kErased, kUnknown, kAlreadyErased };

// What the operator's commands are told of: a new application, or one the
// council has decided (accepted or rejected).
enum class Notice { New, Decided };

struct ListFilter {
  std::optional<int> division;
  std::optional<Status> status;
  std::string search;          // in any answer
  std::string awaitingVoteOf;  // those this member has not voted on; empty for all
  std::int64_t before = 0;     // ids below this one only; 0 for the newest
  std::int64_t limit = -1;     // -1 for all
};

// The applications, the council and the nodes, in SQLite in one folder.
// Each change is committed with a full sync: what a call returned is on the
// disk. New applications are committed together (see GroupCommit); reads
// run on connections of their own beside the writer. Safe to use from
// several threads, and beside other processes on the same folder.
class Store {
 public:
  // Opens (creating) StoreFile(DIR) and migrates its schema, and the
  // search index beside it; reads the receipts' key from
  // ReceiptKeyFile(DIR), made when it is not there.
  explicit Store(const std::filesystem::path& dir);
  ~Store();

  // What SQLite finds wrong in the database (quick_check, or the full
  // integrity_check), at most `most` lines; none when it is sound.
  std::vector<std::string> Problems(bool quick, int most = 20);

  // The new application's id, or nothing when its report was there
  // already (see AddOutcome); returns once it is on the disk.
  std::optional<std::int64_t> Add(const NewApplication& added);
  // The same, told to `done` on the thread that tells the commits'
  // outcomes once its commit has returned, without waiting here.
  void Add(NewApplication added, AddDone done);

  // Takes a backup's application back under its own id (another when that
  // id is taken by a different one): the id it has now, or nothing when the
  // store has its report already.
  std::optional<std::int64_t> Restore(const Restored& restored);

  std::vector<Summary> List(const ListFilter& filter);
  // Applications of each division with the filter's status and search.
  std::map<int, std::int64_t> Counts(const ListFilter& filter);
  std::optional<Stored> Get(std::int64_t id);
  // The receipt a report's bytes are given here.
  std::string ReceiptOf(std::string_view report) const;
  // The application of a receipt as shown (ReadReceipt's form); the oldest
  // when the same bytes came more than once.
  std::optional<std::int64_t> FindByReceipt(std::string_view receipt);
  // The status of the application of a receipt as shown, by one indexed
  // read whether there is one or not.
  std::optional<ApplicantStatus> StatusByReceipt(std::string_view receipt);
  std::vector<Work> Works(std::int64_t id);
  std::vector<LogEntry> Log(std::int64_t id);
  // False when there is no application `id`.
  // `who`'s vote (hold, accepted or rejected), replacing their last, with
  // the note; the status then follows the votes under the quorum. Nothing
  // when there is no application `id`.
  std::optional<Decided> Decide(std::int64_t id, Status vote, std::string_view who,
                                std::string_view note);
  // Each member's vote, by name.
  std::vector<Vote> Votes(std::int64_t id);
  // The council's words to the applicant, replacing what was said; false
  // when there is no application `id`.
  bool SetMessage(std::int64_t id, std::string_view who, std::string_view message);
  // How many members must agree for a decision: 1 until it is set.
  int Quorum();
  void SetQuorum(int quorum);
  bool AddNote(std::int64_t id, std::string_view who, std::string_view note);
  // Erases an application on request: its report, fields, names, works,
  // the source's detail and the notes are gone, from the files too; its
  // id, division, status, time and report's hash stay (the same bytes
  // are not taken again), with an "erased" row in the log saying who and
  // why. Returns once the files hold none of it.
  EraseOutcome Erase(std::int64_t id, std::string_view who, std::string_view reason);
  // The applications accepted or rejected and not erased whose decision
  // (the log's last row of their status) came before `before`, a time as
  // the store writes them or a day (YYYY-MM-DD), oldest first.
  std::vector<std::int64_t> DecidedBefore(std::string_view before);

  // True when a member was added, false when the password was replaced.
  bool SetMember(std::string_view name, std::string_view passwordHash);
  bool RemoveMember(std::string_view name);
  std::optional<std::string> MemberHash(std::string_view name);
  // A member's lock against logins from addresses that failed its name,
  // to `until` (seconds since 1970); kept until it ends or is lifted.
  void LockMember(std::string_view name, std::int64_t until);
  // The end of the member's lock, when it lasts at `now`.
  std::optional<std::int64_t> LockedUntil(std::string_view name, std::int64_t now);
  // False when the member was not locked.
  bool Unlock(std::string_view name);
  // Every member by name, locked as at `now`.
  std::vector<Member> Members(std::int64_t now);

  // A login: also notes it as the member's last and forgets the sessions
  // expired by `now`.
  void AddSession(std::string_view tokenHash, std::string_view member, std::int64_t now,
                  std::int64_t expires);
  // The member of an unexpired session.
  std::optional<std::string> SessionMember(std::string_view tokenHash, std::int64_t now);
  void RemoveSession(std::string_view tokenHash);

  // The applications whose --on-new (or --on-decided) command was due and
  // not run when the server last stopped, oldest first; replaced as a
  // whole by SetUntold.
  std::vector<std::int64_t> Untold(Notice notice = Notice::New);
  void SetUntold(const std::vector<std::int64_t>& ids, Notice notice = Notice::New);

  // False when a node of that name is there already.
  bool AddNode(std::string_view name, std::string_view tokenHash);
  bool RemoveNode(std::string_view name);
  std::optional<std::string> NodeByToken(std::string_view tokenHash);

  // Returns once the search index holds every application committed
  // before the call, and none deleted before it. A search finds them
  // either way: this is for the index's own sake (a backup of it, an
  // erasure made sure of).
  void CatchUpSearch();

 private:
  // Fills the receipts of applications kept before there were any.
  void AddMissingReceipts();

  std::string path_;
  ReceiptKey receiptKey_;
  Database db_;  // the writer's
  std::mutex mutex_;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::unique_ptr<SearchIndex> search_;
  ReadConnections readers_;
  std::unique_ptr<GroupCommit> intake_;
};

// The store's database file in the folder DIR.
std::filesystem::path StoreFile(const std::filesystem::path& dir);

// The file of the key the store's receipts are made with: beside the
// database, never in it, so that a copy of the database alone makes no
// receipt.
std::filesystem::path ReceiptKeyFile(const std::filesystem::path& dir);

// Now, as the store writes times.
std::string TimeNow();

}  // namespace hq
