#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "hq/store/store.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"
#include "hq/testing/small_disk.h"

namespace hq {
namespace {

namespace fs = std::filesystem;
using testing::Http;
using testing::SampleReport;

constexpr const char* kReportType = "Content-Type: text/plain; charset=IBM437";

std::int64_t IdOf(const testing::HttpAnswer& answer) {
  // Parsing without exceptions gives a discarded value for a broken body, which is no object, so
  // the id is then 0.
  const auto json = nlohmann::json::parse(answer.body, nullptr, false);
  return json.is_object() && json.contains("id") ? json["id"].get<std::int64_t>() : 0;
}

// The report sent by client `client` as its `n`th: each one different.
std::string FloodReport(int client, int n) {
  // Client 3's report 4 goes to division 1 + 7 % 6 = 2 with the text "c3 n4"; the pair in the text
  // keeps reports apart while the divisions take turns.
  return SampleReport(static_cast<Division>(1 + (client + n) % 6),
                      "c" + std::to_string(client) + " n" + std::to_string(n));
}

// Many clients at once, so that applications are committed in groups,
// answered by fewer threads than there are clients waiting.
TEST(Faults, KilledDuringAFloodEveryApplicationAnswered201IsThereWhole) {
  testing::ScratchFolder data;
  auto server = std::make_unique<testing::HqServer>(
      data.path(),
      std::vector<std::string>{"--rate", "0", "--threads", "2", "--connections-per-address", "64"});
  const std::string intake = server->url() + "/api/applications";
  std::mutex mutex;
  std::map<std::int64_t, std::string> answered;
  std::atomic<bool> killed = false;
  std::vector<std::thread> clients;
  for (int client = 0; client < 48; ++client) {
    clients.emplace_back([&, client] {
      for (int n = 0; !killed; ++n) {
        const std::string report = FloodReport(client, n);
        const auto answer = Http("POST", intake, {kReportType}, report);
        if (answer.status != 201) continue;
        const std::lock_guard lock(mutex);
        answered[IdOf(answer)] = report;
      }
    });
  }
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::lock_guard lock(mutex);
    if (answered.size() >= 400) break;
  }
  EXPECT_EQ(server->Stop(SIGKILL), 128 + SIGKILL);
  killed = true;
  for (auto& client : clients) client.join();
  ASSERT_GE(answered.size(), 10u);

  // Started again on the same folder: every answered one, whole.
  server = std::make_unique<testing::HqServer>(data.path());
  Store store(data.path());
  for (const auto& [id, report] : answered) {
    const auto stored = store.Get(id);
    ASSERT_TRUE(stored) << id;
    EXPECT_EQ(stored->report, report) << id;
  }
  // And none half: whatever else was kept reads as a whole report.
  for (const auto& summary : store.List({})) {
    const auto stored = store.Get(summary.id);
    EXPECT_TRUE(std::holds_alternative<Application>(ReadApplication(stored->report))) << summary.id;
    EXPECT_EQ(store.Log(summary.id).size(), 1u);
  }
}

TEST(Faults, AFullDiskAnswers507AndLosesNothingReceivedBefore) {
  testing::ScratchFolder root;
  const testing::SmallDisk disk(root.path() / "data");
  const fs::path& data = disk.path();
  {
    testing::HqServer server(data, {"--rate", "0", "--max-works", "4000000"},
                             root.path() / "errors");
    const std::string intake = server.url() + "/api/applications";
    std::map<std::int64_t, std::string> kept;
    for (int n = 0; n < 5; ++n) {
      const std::string report = FloodReport(0, n);
      const auto answer = Http("POST", intake, {kReportType}, report);
      ASSERT_EQ(answer.status, 201) << answer.body;
      kept[IdOf(answer)] = report;
    }
    disk.Fill();
    const auto [body, type] = testing::MultipartBody(
        {{"report", "", SampleReport(Artist)}, {"works", "big.png", std::string(1 << 20, 'w')}});
    const auto full = Http("POST", intake, {type}, body);
    EXPECT_EQ(full.status, 507) << full.body;
    EXPECT_NE(full.body.find("\"error\""), std::string::npos);
    // Several at once, committed together: each answered with the error.
    std::vector<int> statuses(8);
    std::vector<std::thread> senders;
    for (int& status : statuses)
      senders.emplace_back([&] { status = Http("POST", intake, {type}, body).status; });
    for (auto& sender : senders) sender.join();
    for (const int status : statuses) EXPECT_EQ(status, 507);
    // Each one a line of the log, saying what and from where.
    const auto logged =
        testing::LogLinesWith(root.path() / "errors", "error: request failed status=507");
    EXPECT_EQ(logged.size(), 9u);
    for (const std::string& line : logged) {
      EXPECT_NE(line.find("path=/api/applications"), std::string::npos) << line;
      EXPECT_NE(line.find("address=127.0.0.1"), std::string::npos) << line;
    }

    Store store(data);
    EXPECT_EQ(store.List({}).size(), kept.size());
    for (const auto& [id, report] : kept) EXPECT_EQ(store.Get(id)->report, report) << id;

    // Room again: taken again.
    disk.Empty();
    EXPECT_EQ(Http("POST", intake, {type}, body).status, 201);
    EXPECT_EQ(server.Stop(), 0);
  }
}

TEST(Faults, ADamagedStoreIsRefusedAtStartWithALineAndCheckTellsWhatIsWrong) {
  testing::StoreFolder data;
  {
    Store store(data.path());
    for (int n = 0; n < 200; ++n) {
      const std::string report = FloodReport(n, n);
      store.Add({report, std::get<Application>(ReadApplication(report)), {"page", ""}, {}, {}});
    }
  }
  EXPECT_EQ(testing::RunHq({"check", "--data", data.path().string()}).output, "ok\n");
  {
    // A page in the middle of the applications, overwritten.
    std::fstream file(StoreFile(data.path()), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4096 * 20);
    file << std::string(4096, '\xAA');
  }
  const auto check = testing::RunHq({"check", "--data", data.path().string()});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.output, "ok\n");
  EXPECT_FALSE(check.output.empty());

  const fs::path errors = data.path() / "errors";
  EXPECT_THROW(testing::HqServer(data.path(), {}, errors), std::runtime_error);
  const auto refused = testing::LogLinesWith(errors, "error: store refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused.front().find("why="), std::string::npos);
}

TEST(Faults, ALinkInThePageFolderIsNeverFollowedPlantedBeforeOrAfterTheStart) {
  testing::StoreFolder data;
  testing::ScratchFolder page;
  std::ofstream(page.path() / "index.html") << "<!doctype html>";
  std::ofstream(page.path() / "app.js") << "start();";
  fs::create_symlink(StoreFile(data.path()), page.path() / "data.json");
  testing::HqServer server(data.path(), {"--page", page.path().string()});
  EXPECT_EQ(Http("GET", server.url() + "/app.js").body, "start();");
  EXPECT_EQ(Http("GET", server.url() + "/data.json").status, 404);
  // A listed file replaced by a link to the store.
  fs::remove(page.path() / "app.js");
  fs::create_symlink(StoreFile(data.path()), page.path() / "app.js");
  const auto planted = Http("GET", server.url() + "/app.js");
  EXPECT_EQ(planted.status, 404);
  EXPECT_EQ(planted.body.find("SQLite format"), std::string::npos);
  EXPECT_EQ(Http("GET", server.url() + "/").status, 200);
}

TEST(Faults, AnOutsidersFailedLoginsDoNotShutAMemberOut) {
  testing::StoreFolder data;
  ASSERT_EQ(testing::RunHq({"council", "add", "alice", "--data", data.path().string()},
                           "swordfish 1 tangerine\n")
                .status,
            0);
  testing::HqServer server(data.path(), {"--proxy", "127.0.0.1"});
  const auto login = [&](const std::string& from, const std::string& password) {
    return testing::PostLogin(server.url(), {"X-Forwarded-For: " + from},
                              "name=alice&password=" + password);
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login("203.0.113.9", "guess").status, 403) << i;
  const auto held = login("203.0.113.9", "swordfish+1+tangerine");
  EXPECT_EQ(held.status, 429);
  EXPECT_EQ(held.Header("retry-after"), "900");
  EXPECT_EQ(login("198.51.100.7", "swordfish+1+tangerine").status, 303);
}

}  // namespace
}  // namespace hq
