// The headquarters' figures: intake with 50 clients on the loopback, each
// application durable, beside SQLite's own fully synced single-row insert
// rate on the same disk; the council's list of 10,000 applications; the
// server's resident memory idle and under the flood; and failed logins:
// the memory they take and the status page's speed beside them.

#include <curl/curl.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/table.h"
#include "hq/report/application.h"
#include "hq/store/store.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFlood = std::chrono::seconds(4);
constexpr int kClients = 50;

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// Kibibytes of the process's "VmRSS" or "VmHWM".
long MemoryKiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Applications a second that 50 clients got 201 for, each on its own
// connection kept alive.
double Flood(const std::string& url) {
  std::atomic<long> taken = 0;
  std::atomic<long> refused = 0;
  const auto end = Clock::now() + kFlood;
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client) {
    clients.emplace_back([&, client] {
      const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                     curl_easy_cleanup);
      curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain; charset=IBM437");
      headers = curl_slist_append(headers, "Expect:");
      const std::string report = hq::testing::SampleReport(static_cast<Division>(1 + client % 6),
                                                           "client " + std::to_string(client));
      curl_easy_setopt(curl.get(), CURLOPT_URL, (url + "/api/applications").c_str());
      curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
      curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, report.data());
      curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(report.size()));
      curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
      curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
      while (Clock::now() < end) {
        long status = 0;
        if (curl_easy_perform(curl.get()) == CURLE_OK)
          curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        ++(status == 201 ? taken : refused);
      }
      curl_slist_free_all(headers);
    });
  }
  const auto start = Clock::now();
  for (auto& client : clients) client.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (refused) std::fprintf(stderr, "bench_hq: %ld submissions not taken\n", refused.load());
  return taken / seconds;
}

// SQLite alone: one row of a report's size a transaction, WAL and
// synchronous=FULL, as the store writes.
double SqliteInsertRate(const std::filesystem::path& folder) {
  sqlite3* db = nullptr;
  sqlite3_open((folder / "peer.sqlite3").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t (x BLOB)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?)", -1, &insert, nullptr);
  const std::string row(3000, 'r');
  long rows = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(2)) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_bind_blob(insert, 1, row.data(), static_cast<int>(row.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    ++rows;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return rows / seconds;
}

// The server's time for the council's list, the median of 21: from the
// request sent to the first byte of the answer.
double ListMilliseconds(const std::string& url, const std::string& cookie,
                        const std::string& query) {
  std::vector<double> times;
  for (int i = 0; i < 21; ++i) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   curl_easy_cleanup);
    curl_easy_setopt(curl.get(), CURLOPT_URL, (url + "/council/" + query).c_str());
    curl_easy_setopt(curl.get(), CURLOPT_COOKIE, cookie.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_perform(curl.get());
    curl_off_t sent = 0;
    curl_off_t first = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_PRETRANSFER_TIME_T, &sent);
    curl_easy_getinfo(curl.get(), CURLINFO_STARTTRANSFER_TIME_T, &first);
    times.push_back(static_cast<double>(first - sent) / 1000.0);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Clients failing logins until `stop`, each attempt from a new address
// (through the trusted proxy's header), so that the throttle holds none
// back and every one asks for a password check.
std::vector<std::thread> FailLogins(const std::string& url, int clients,
                                    const std::atomic<bool>& stop) {
  std::vector<std::thread> threads;
  for (int client = 0; client < clients; ++client) {
    threads.emplace_back([&url, &stop, client] {
      for (int n = 0; !stop; ++n) {
        hq::testing::Http("POST", url + "/council/login",
                          {"Content-Type: application/x-www-form-urlencoded",
                           "X-Forwarded-For: 10." + std::to_string(client) + "." +
                               std::to_string(n / 256 % 256) + "." + std::to_string(n % 256)},
                          "name=bench&password=wrong");
      }
    });
  }
  return threads;
}

// The median time of 41 requests for the status, one after another.
double StatusMilliseconds(const std::string& url) {
  std::vector<double> times;
  for (int i = 0; i < 41; ++i) {
    const auto start = Clock::now();
    hq::testing::Http("GET", url + "/api/hq");
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool FailedLoginFigures() {
  using bench::Fixed;
  using bench::Print;
  using bench::Verdict;
  hq::testing::ScratchFolder data;
  if (hq::testing::RunHq({"council", "add", "bench", "--data", data.path().string()}, "bench\n")
          .status != 0)
    return false;
  hq::testing::HqServer server(data.path(), {"--proxy", "127.0.0.1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const long idle = MemoryKiB(server.pid(), "VmRSS");
  const double quiet = StatusMilliseconds(server.url());

  std::atomic<bool> stop = false;
  auto failing = FailLogins(server.url(), 50, stop);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  stop = true;
  for (auto& client : failing) client.join();
  const long peak = MemoryKiB(server.pid(), "VmHWM");
  const long aboveIdle = peak - idle;
  const bool memoryOk = aboveIdle <= 192 * 1024;
  Print({"peak resident memory above idle, 50 clients failing logins",
         std::to_string(aboveIdle) + " KiB", "<= 192 MiB", "idle " + std::to_string(idle) + " KiB",
         Fixed(double(peak) / idle, 3), Verdict(memoryOk)});

  stop = false;
  failing = FailLogins(server.url(), 32, stop);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double busy = StatusMilliseconds(server.url());
  stop = true;
  for (auto& client : failing) client.join();
  const bool speedOk = busy <= 20;
  Print({"/api/hq, 32 clients failing logins, median of 41", Fixed(busy, 2) + " ms", "<= 20 ms",
         "no logins " + Fixed(quiet, 2) + " ms", Fixed(busy / quiet, 3), Verdict(speedOk)});
  return memoryOk && speedOk;
}

}  // namespace

int main() {
  using bench::Fixed;
  using bench::Print;
  using bench::Verdict;
  bool pass = true;
  curl_global_init(CURL_GLOBAL_ALL);

  {
    hq::testing::ScratchFolder data;
    // The fifty clients all come from the loopback's one address.
    hq::testing::HqServer server(data.path(), {"--rate", "0", "--connections-per-address", "64"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long idle = MemoryKiB(server.pid(), "VmRSS");
    const double rate = Flood(server.url());
    const long flood = MemoryKiB(server.pid(), "VmHWM");
    const double peer = SqliteInsertRate(data.path());
    const bool intakeOk = rate >= 500;
    const bool memoryOk = flood <= 64 * 1024;
    pass = pass && intakeOk && memoryOk;
    Print({"intake, 50 clients, each durable", Fixed(rate, 0) + " /s", ">= 500 /s",
           "SQLite synced insert " + Fixed(peer, 0) + " /s", Fixed(rate / peer, 3),
           Verdict(intakeOk)});
    Print({"resident memory, server idle", std::to_string(idle) + " KiB", "-",
           "under the flood " + std::to_string(flood) + " KiB", Fixed(double(idle) / flood, 3),
           "-"});
    Print({"peak resident memory, server under the flood", std::to_string(flood) + " KiB",
           "<= 64 MiB", "idle " + std::to_string(idle) + " KiB", Fixed(double(flood) / idle, 3),
           Verdict(memoryOk)});
  }
  {
    hq::testing::ScratchFolder data;
    {
      hq::Store store(data.path());
      for (int i = 0; i < 10000; ++i) {
        const std::string report = hq::testing::SampleReport(static_cast<Division>(1 + i % 6),
                                                             "applicant " + std::to_string(i));
        store.Add(
            {report, std::get<hq::Application>(hq::ReadApplication(report)), {"page", ""}, {}, {}});
      }
    }
    if (hq::testing::RunHq({"council", "add", "bench", "--data", data.path().string()}, "bench\n")
            .status != 0)
      return 1;
    hq::testing::HqServer server(data.path());
    const auto login = hq::testing::Http("POST", server.url() + "/council/login",
                                         {"Content-Type: application/x-www-form-urlencoded"},
                                         "name=bench&password=bench");
    const std::string cookie =
        login.Header("set-cookie").substr(0, login.Header("set-cookie").find(';'));
    const double list = ListMilliseconds(server.url(), cookie, "");
    const double search = ListMilliseconds(server.url(), cookie, "?q=applicant+99&status=new");
    const bool listOk = list <= 50;
    pass = pass && listOk;
    Print({"council list of 10,000, server time, median of 21", Fixed(list, 2) + " ms", "<= 50 ms",
           "a search " + Fixed(search, 2) + " ms", Fixed(list / search, 3), Verdict(listOk)});
  }
  pass = FailedLoginFigures() && pass;
  return pass ? 0 : 1;
}
