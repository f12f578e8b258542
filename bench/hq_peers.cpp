#include "bench/hq_peers.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#ifdef KESTRION_BENCH_POSTGRES
#include <libpq-fe.h>
#endif

#include "hq/store/store.h"
#include "hq/testing/reports.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPeerTime = std::chrono::seconds(2);

double PerSecond(long count, Clock::time_point start) {
  return count / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

double SyncedWriteRate(const std::filesystem::path& folder, int threads) {
  std::atomic<long> writes = 0;
  const auto start = Clock::now();
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t) {
    writers.emplace_back([&, t] {
      const auto path = folder / ("synced-" + std::to_string(t));
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const std::string block(2048, 'w');
      while (Clock::now() - start < kPeerTime) {
        if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) ||
            ::fdatasync(fd) != 0)
          break;
        ++writes;
      }
      ::close(fd);
      std::filesystem::remove(path);
    });
  }
  for (auto& writer : writers) writer.join();
  return PerSecond(writes, start);
}

double SqliteRate(const std::filesystem::path& folder, int rows) {
  const auto dir = folder / ("sqlite-" + std::to_string(rows));
  { hq::Store migrated(dir); }
  hq::Database db((dir / "kestrion-hq.sqlite3").string());
  db.Execute("PRAGMA synchronous = FULL");
  const std::string report = hq::testing::SampleReport(Artist, "sqlite peer");
  const std::string fields =
      hq::ApplicationJson(std::get<hq::Application>(hq::ReadApplication(report)))["fields"].dump();
  hq::Statement insert(db,
                       "INSERT INTO applications (division, name, handle, report_name, "
                       "packet_name, report, fields, source, source_detail, received) "
                       "VALUES (1, 'Peer', 'peer', 'AB-ART.APP', 'AB-ART.ZIP', ?, ?, 'page', '', "
                       "'2027-01-01T00:00:00Z')");
  hq::Statement log(db,
                    "INSERT INTO log (application_id, at, who, action, note) "
                    "VALUES (last_insert_rowid(), '2027-01-01T00:00:00Z', 'page', 'received', '')");
  long written = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < kPeerTime) {
    hq::Transaction transaction(db);
    for (int row = 0; row < rows; ++row) {
      hq::Using(insert)->BindBlob(1, report).Bind(2, fields).Run();
      hq::Using(log)->Run();
    }
    transaction.Commit();
    written += rows;
  }
  return PerSecond(written, start);
}

#ifdef KESTRION_BENCH_POSTGRES
namespace {

constexpr const char* kPostgresBin = "/usr/lib/postgresql/15/bin";

// Runs a command, as the postgres user when this is root (initdb refuses
// root); true when it succeeded.
bool Run(const std::string& command) {
  const std::string as = ::geteuid() == 0 ? "runuser -u postgres -- " : "";
  return std::system((as + command + " >/dev/null 2>&1").c_str()) == 0;
}

// A cluster of its own in a new temporary folder, listening on a socket
// there only; removed at the end.
class Cluster {
 public:
  Cluster() {
    std::string name = (std::filesystem::temp_directory_path() / "kestrion-pg-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
      why_ = "no temporary folder";
      return;
    }
    dir_ = name;
    if (::geteuid() == 0) {
      const passwd* postgres = ::getpwnam("postgres");
      if (!postgres) {
        why_ = "no postgres user to run the server as";
        return;
      }
      if (::chown(dir_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
        why_ = "cannot give the folder to postgres";
        return;
      }
    }
    const std::string bin = kPostgresBin;
    if (!std::filesystem::exists(bin + "/initdb")) {
      why_ = "PostgreSQL 15 is not installed (package postgresql)";
      return;
    }
    if (!Run(bin + "/initdb -A trust -U bench -D " + (dir_ / "data").string())) {
      why_ = "initdb failed";
      return;
    }
    started_ = Run(bin + "/pg_ctl -w -D " + (dir_ / "data").string() + " -o \"-k " + dir_.string() +
                   " -c listen_addresses='' -c fsync=on -c synchronous_commit=on "
                   "-c full_page_writes=on -c max_connections=120\" start");
    if (!started_) why_ = "the server did not start";
  }
  ~Cluster() {
    if (started_)
      Run(std::string(kPostgresBin) + "/pg_ctl -w -m immediate -D " + (dir_ / "data").string() +
          " stop");
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  const std::string& why() const { return why_; }
  std::string Conninfo() const { return "host=" + dir_.string() + " user=bench dbname=postgres"; }

 private:
  std::filesystem::path dir_;
  bool started_ = false;
  std::string why_;
};

}  // namespace

std::variant<double, std::string> PostgresRate(int clients) {
  const Cluster cluster;
  if (!cluster.why().empty()) return cluster.why();
  {
    PGconn* setup = PQconnectdb(cluster.Conninfo().c_str());
    PGresult* made = PQexec(setup,
                            "CREATE TABLE applications (id bigserial PRIMARY KEY, division int, "
                            "name text, handle text, report bytea, fields text, received text)");
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    PQclear(made);
    PQfinish(setup);
    if (!ok) return std::string("cannot make the table");
  }
  const std::string report = hq::testing::SampleReport(Artist, "postgres peer");
  std::atomic<long> inserted = 0;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      PGconn* db = PQconnectdb(cluster.Conninfo().c_str());
      const char* values[] = {report.data(), "{}"};
      const int lengths[] = {static_cast<int>(report.size()), 2};
      const int binary[] = {1, 0};
      while (PQstatus(db) == CONNECTION_OK && Clock::now() - start < kPeerTime) {
        PGresult* result = PQexecParams(db,
                                        "INSERT INTO applications (division, name, handle, "
                                        "report, fields, received) VALUES (1, 'Peer', 'peer', "
                                        "$1, $2, '2027-01-01T00:00:00Z')",
                                        2, nullptr, values, lengths, binary, 0);
        if (PQresultStatus(result) == PGRES_COMMAND_OK) ++inserted;
        PQclear(result);
      }
      PQfinish(db);
    });
  }
  for (auto& thread : threads) thread.join();
  return PerSecond(inserted, start);
}
#else
std::variant<double, std::string> PostgresRate(int) {
  return std::string("built without libpq (package libpq-dev)");
}
#endif

}  // namespace bench
