// The headquarters' figures. The intake at 1, 50 and 200 clients on the
// loopback, each application durable and every 201 counted against the
// store afterwards, beside the disk's own synced writes, SQLite alone with
// the headquarters' schema and PostgreSQL, all in this run; the intake
// while a council member searches 100,000 applications; the council's
// list, filters and search at 100,000; the server's resident memory; and
// failed logins: the memory they take and the status page's speed beside
// them.

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/hq_peers.h"
#include "bench/table.h"
#include "hq/report/application.h"
#include "hq/store/store.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Fixed;
using bench::Print;
using bench::Verdict;
constexpr auto kFlood = std::chrono::seconds(3);
constexpr int kMany = 100000;

// libcurl aborts a transfer when the callback reports fewer bytes than it was handed, so the full
// size is returned; without a callback the body would go to standard output.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// Kibibytes of the process's "VmRSS" or "VmHWM".
long MemoryKiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  // The colon keeps a field from matching a longer name that begins the same way. std::stol skips
  // the padding before the number and stops at the unit behind it. The result is -1 when the
  // process is gone or the field is absent.
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// The server as the floods want it: every client from the loopback's one
// address, no rate.
std::unique_ptr<hq::testing::HqServer> FloodServer(const std::filesystem::path& data) {
  return std::make_unique<hq::testing::HqServer>(
      data, std::vector<std::string>{"--rate", "0", "--connections", "256",
                                     "--connections-per-address", "256"});
}

struct Flooded {
  double rate = 0;  // 201s a second
  long taken = 0;
  long refused = 0;
  double p50 = 0;  // milliseconds, of the answers taken
  double p99 = 0;
};

// `clients` clients each sending applications one after the other on a
// connection kept alive, for the flood's time.
Flooded Flood(const std::string& url, int clients) {
  // Reports of their own to each flood too: a later flood on the same
  // server would otherwise send the earlier one's again, answered 200 as
  // applications it holds already, and not be counted.
  static std::atomic<int> floods = 0;
  const int flood = floods++;
  std::atomic<long> taken = 0;
  std::atomic<long> refused = 0;
  std::vector<std::vector<double>> times(clients);
  const auto end = Clock::now() + kFlood;
  std::vector<std::thread> threads;
  for (int client = 0; client < clients; ++client) {
    threads.emplace_back([&, client] {
      const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                     curl_easy_cleanup);
      curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain; charset=IBM437");
      headers = curl_slist_append(headers, "Expect:");
      curl_easy_setopt(curl.get(), CURLOPT_URL, (url + "/api/applications").c_str());
      curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
      curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
      curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
      for (long sending = 0; Clock::now() < end; ++sending) {
        // A report of its own each time: the same bytes again are the
        // same application, answered 200.
        const std::string report =
            hq::testing::SampleReport(static_cast<Division>(1 + client % 6),
                                      "flood " + std::to_string(flood) + " client " +
                                          std::to_string(client) + " " + std::to_string(sending));
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, report.data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(report.size()));
        const auto sent = Clock::now();
        long status = 0;
        if (curl_easy_perform(curl.get()) == CURLE_OK)
          curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status == 201) {
          ++taken;
          times[client].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        } else {
          ++refused;
        }
      }
      curl_slist_free_all(headers);
    });
  }
  const auto start = Clock::now();
  for (auto& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& some : times) all.insert(all.end(), some.begin(), some.end());
  std::sort(all.begin(), all.end());
  Flooded flooded{taken / seconds, taken, refused};
  if (!all.empty()) {
    flooded.p50 = all[all.size() / 2];
    flooded.p99 = all[all.size() * 99 / 100];
  }
  return flooded;
}

// The store's count of applications.
long Kept(const std::filesystem::path& data) {
  hq::Database db((data / "kestrion-hq.sqlite3").string(), hq::Database::ReadOnly{});
  hq::Statement count(db, "SELECT count(*) FROM applications");
  count.Step();
  return static_cast<long>(count.Integer(0));
}

// The server's time for a council page, the median of 21: from the
// request sent to the first byte of the answer.
double PageMilliseconds(const std::string& url, const std::string& cookie,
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

// `kMany` applications of every division, a quarter of them held, taken
// in as the intake takes them (committed in groups).
void FillStore(const std::filesystem::path& data) {
  hq::Store store(data);
  std::vector<hq::Application> read;
  for (int division = 1; division <= 6; ++division)
    read.push_back(std::get<hq::Application>(
        hq::ReadApplication(hq::testing::SampleReport(static_cast<Division>(division)))));
  std::vector<std::future<hq::AddOutcome>> added;
  for (int i = 0; i < kMany; ++i) {
    const std::string handle = "applicant " + std::to_string(i);
    hq::Application application = read[i % 6];
    for (auto& answer : application.answers)
      if (answer.slot == "Handle") answer.text = handle;
    auto told = std::make_shared<std::promise<hq::AddOutcome>>();
    added.push_back(told->get_future());
    store.Add({hq::testing::SampleReport(static_cast<Division>(1 + i % 6), handle),
               std::move(application),
               {"page", ""},
               {},
               {}},
              [told](hq::AddOutcome outcome) { told->set_value(std::move(outcome)); });
  }
  for (auto& one : added) one.get();
  // Searched as the council searches a store that has run a while: with
  // the index caught up.
  store.CatchUpSearch();
  hq::Database db((data / "kestrion-hq.sqlite3").string());
  db.Execute("UPDATE applications SET status = 'hold' WHERE id % 4 = 0");
}

std::string Cookie(const std::string& url) {
  const auto login = hq::testing::PostLogin(url, {}, "name=bench&password=kq4-Tz8w-Mx2p");
  return login.Header("set-cookie").substr(0, login.Header("set-cookie").find(';'));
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
        hq::testing::PostLogin(url,
                               {"X-Forwarded-For: 10." + std::to_string(client) + "." +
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
  if (hq::testing::RunHq({"init", "--data", data.path().string()}, "").status != 0 ||
      hq::testing::RunHq({"council", "add", "bench", "--data", data.path().string()},
                         "kq4-Tz8w-Mx2p\n")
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
  bool pass = true;
  curl_global_init(CURL_GLOBAL_ALL);
  hq::testing::ScratchFolder scratch;

  const double disk1 = bench::SyncedWriteRate(scratch.path(), 1);
  const double disk50 = bench::SyncedWriteRate(scratch.path(), 50);
  const double sqlite1 = bench::SqliteRate(scratch.path(), 1);
  const double sqlite50 = bench::SqliteRate(scratch.path(), 50);
  const auto postgres = bench::PostgresRate(50);
  const double* pg = std::get_if<double>(&postgres);
  Print({"disk, synced 2 KiB writes, 1 thread", Fixed(disk1, 0) + " /s", "-",
         "50 threads " + Fixed(disk50, 0) + " /s", Fixed(disk1 / disk50, 3), "-"});
  Print({"SQLite alone, the headquarters' schema, 1 row a commit", Fixed(sqlite1, 0) + " /s", "-",
         "50 rows a commit " + Fixed(sqlite50, 0) + " /s", Fixed(sqlite1 / sqlite50, 3), "-"});
  Print({"PostgreSQL 15, durable one-row inserts, 50 clients",
         pg ? Fixed(*pg, 0) + " /s" : "skipped: " + std::get<std::string>(postgres), "-", "-", "-",
         "-"});

  for (const int clients : {1, 50, 200}) {
    hq::testing::ScratchFolder data;
    auto server = FloodServer(data.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long idle = MemoryKiB(server->pid(), "VmRSS");
    const Flooded flooded = Flood(server->url(), clients);
    const long peak = MemoryKiB(server->pid(), "VmHWM");
    server.reset();
    // Every 201 is in the store, and nothing else.
    const long kept = Kept(data.path());
    const bool counted = kept == flooded.taken && flooded.refused == 0;
    const std::string figure = "intake, " + std::to_string(clients) + " client" +
                               (clients == 1 ? "" : "s") + ", each durable";
    if (clients == 50) {
      const bool againstDisk = flooded.rate >= 2 * disk1;
      const bool againstPostgres = !pg || flooded.rate >= 0.3 * *pg;
      pass = pass && counted && againstDisk && againstPostgres;
      Print({figure, Fixed(flooded.rate, 0) + " /s", ">= 2x disk 1 thread",
             "disk 1 thread " + Fixed(disk1, 0) + " /s", Fixed(flooded.rate / disk1, 3),
             Verdict(counted && againstDisk)});
      Print({figure + ", against PostgreSQL", Fixed(flooded.rate, 0) + " /s", ">= 0.3x PostgreSQL",
             pg ? "PostgreSQL " + Fixed(*pg, 0) + " /s" : "PostgreSQL skipped",
             pg ? Fixed(flooded.rate / *pg, 3) : "-", pg ? Verdict(againstPostgres) : "-"});
    } else {
      pass = pass && counted;
      Print({figure, Fixed(flooded.rate, 0) + " /s", "every 201 kept",
             "kept " + std::to_string(kept) + " of " + std::to_string(flooded.taken),
             Fixed(double(kept) / std::max(1L, flooded.taken), 3), Verdict(counted)});
    }
    const double p99Budget = clients == 200 ? 40 : clients == 50 ? 10 : 0;
    const bool p99Ok = p99Budget == 0 || flooded.p99 <= p99Budget;
    pass = pass && p99Ok;
    Print({"intake p99, " + std::to_string(clients) + " clients", Fixed(flooded.p99, 2) + " ms",
           p99Budget ? "<= " + Fixed(p99Budget, 0) + " ms" : "-",
           "p50 " + Fixed(flooded.p50, 2) + " ms", Fixed(flooded.p99 / flooded.p50, 3),
           p99Budget ? Verdict(p99Ok) : "-"});
    if (clients == 200) {
      const bool memoryOk = peak <= 64 * 1024;
      pass = pass && memoryOk;
      Print({"peak resident memory, server under 200 clients", std::to_string(peak) + " KiB",
             "<= 64 MiB", "idle " + std::to_string(idle) + " KiB", Fixed(double(peak) / idle, 3),
             Verdict(memoryOk)});
    }
  }

  {
    hq::testing::ScratchFolder data;
    FillStore(data.path());
    if (hq::testing::RunHq({"council", "add", "bench", "--data", data.path().string()},
                           "kq4-Tz8w-Mx2p\n")
            .status != 0)
      return 1;
    auto server = FloodServer(data.path());
    const std::string cookie = Cookie(server->url());
    // An answer other than the name and the handle, held by one in six.
    const double list = PageMilliseconds(server->url(), cookie, "");
    const double byHandle = PageMilliseconds(server->url(), cookie, "?q=applicant+99917");
    const double byAnswer = PageMilliseconds(server->url(), cookie, "?q=Future+Crew");
    const double byStatus = PageMilliseconds(server->url(), cookie, "?status=hold");
    const double byDivision = PageMilliseconds(server->url(), cookie, "?division=3");
    const bool listOk = list <= 5;
    const bool searchOk = byHandle <= 10 && byAnswer <= 10;
    const bool filterOk = byStatus <= 5 && byDivision <= 5;
    pass = pass && listOk && searchOk && filterOk;
    Print({"council list of 100,000, server time, median of 21", Fixed(list, 2) + " ms", "<= 5 ms",
           "-", "-", Verdict(listOk)});
    Print({"search of 100,000 by a handle", Fixed(byHandle, 2) + " ms", "<= 10 ms",
           "by another answer " + Fixed(byAnswer, 2) + " ms", Fixed(byHandle / byAnswer, 3),
           Verdict(searchOk)});
    Print({"filter of 100,000 by status", Fixed(byStatus, 2) + " ms", "<= 5 ms",
           "by division " + Fixed(byDivision, 2) + " ms", Fixed(byStatus / byDivision, 3),
           Verdict(filterOk)});

    const Flooded alone = Flood(server->url(), 50);
    std::atomic<bool> searching = true;
    std::atomic<long> searches = 0;
    std::thread member([&] {
      while (searching) {
        hq::testing::Http("GET", server->url() + "/council/?q=Future+Crew", {"Cookie: " + cookie});
        ++searches;
      }
    });
    const Flooded beside = Flood(server->url(), 50);
    searching = false;
    member.join();
    const bool besideOk = beside.rate >= 0.8 * alone.rate;
    pass = pass && besideOk;
    Print({"intake, 50 clients, while a member searches 100,000", Fixed(beside.rate, 0) + " /s",
           ">= 0.8x alone",
           "alone " + Fixed(alone.rate, 0) + " /s, " + std::to_string(searches) + " searches",
           Fixed(beside.rate / alone.rate, 3), Verdict(besideOk)});
  }
  pass = FailedLoginFigures() && pass;
  return pass ? 0 : 1;
}
