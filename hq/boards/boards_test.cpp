#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "hq/store/store.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

namespace fs = std::filesystem;
using testing::SampleReport;

// Puts a report in place as a door does: written beside, then renamed.
void PutReport(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  // The temporary name does not end in .APP, so a scan that runs before the rename passes over it.
  const fs::path temporary = folder / "KES0000001.$$$";
  // The stream is a temporary object, destroyed at the end of this statement, so the bytes are
  // flushed and the file closed before the rename.
  std::ofstream(temporary, std::ios::binary) << bytes;
  fs::rename(temporary, folder / name);
}

// The store's applications once `count` are there, or what there is after 10 s.
std::vector<Summary> WaitFor(const fs::path& data, std::size_t count) {
  // Reads through a Store of its own while the server writes to the same folder. Waiting ends at
  // `count` or more, so the caller must still compare the exact size to notice a surplus.
  Store store(data);
  for (int i = 0; i < 200; ++i) {
    if (store.List({}).size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return store.List({});
}

TEST(Spool, ADoorsAndATelnetCallersReportsArriveOnceEachAlsoThoseWrittenWhileStopped) {
  testing::ScratchFolder data;
  testing::ScratchFolder spool;
  // Written while the headquarters was down.
  PutReport(spool.path() / "17", "JQ-ART.APP", SampleReport(Artist));
  {
    testing::HqServer server(data.path(), {"--spool", spool.path().string()});
    EXPECT_EQ(WaitFor(data.path(), 1).size(), 1u);
    // This folder is made while the server runs, so the report may land before the folder itself
    // is watched. The wait of 10 s leaves room for the repeated scan, which comes at least every 5
    // s.
    PutReport(spool.path() / "telnet-a1B2c3", "JQ-COUR.APP", SampleReport(Courier));
    // The same caller writes a second application of the same name.
    PutReport(spool.path() / "17", "JQ-ART.APP", SampleReport(Artist, "Second Go"));
    // A half-written one is not a report yet, and a link is never followed.
    std::ofstream(spool.path() / "17" / "KES0000002.$$$") << "The kESTRiON";
    // The link ends in .APP and points to a good report, so only the check for links keeps it out.
    // If it were taken, its different name would make it an application more.
    fs::create_symlink(spool.path() / "17" / "JQ-ART.APP", spool.path() / "17" / "LINK-ART.APP");
    EXPECT_EQ(WaitFor(data.path(), 3).size(), 3u);
    EXPECT_EQ(server.Stop(), 0);
  }
  PutReport(spool.path() / "18", "JQ-LIT.APP", SampleReport(Lit));
  // A new process remembers no files and reads those in folders 17 and telnet-a1B2c3 again. That
  // the total is 4, not 6, shows that the store knows them by their keys.
  testing::HqServer again(data.path(), {"--spool", spool.path().string()});
  WaitFor(data.path(), 4);
  // WaitFor returns as soon as the fourth is there; the pause gives a wrong fifth one time to show
  // up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto settled = Store(data.path()).List({});
  ASSERT_EQ(settled.size(), 4u);
  std::map<std::string, int> sources;
  for (const auto& summary : settled)
    ++sources[summary.origin.source + " " + summary.origin.detail];
  EXPECT_EQ(sources, (std::map<std::string, int>{
                         {"door 17", 2}, {"door 18", 1}, {"telnet telnet-a1B2c3", 1}}));
  // The list is newest first, so the last entry is the report written before the first start. Its
  // bytes are still the first ones, although "Second Go" has since replaced the file in the spool.
  EXPECT_EQ(Store(data.path()).Get(settled.back().id)->report, SampleReport(Artist));
}

// However the same bytes come, and however often: one application, 201 the
// first time and 200 after, each coming logged; an empty report nowhere.
TEST(OneApplicationOnce, TheSameBytesPostedSentSpooledAndImported) {
  testing::StoreFolder data;
  testing::ScratchFolder spool;
  testing::ScratchFolder folder;
  const std::string report = SampleReport(Lit);
  const auto added = testing::RunHq({"node", "add", "obelisk", "--data", data.path().string()});
  std::ofstream(folder.path() / "token") << added.output.substr(0, 64) << "\n";
  PutReport(folder.path(), "JQ-LIT.APP", report);
  PutReport(folder.path(), "-ART.APP", testing::EmptyReport());
  testing::HqServer server(data.path(), {"--spool", spool.path().string()});
  const auto post = [&](const std::string& body) {
    return testing::Http("POST", server.url() + "/api/applications",
                         {"Content-Type: text/plain; charset=IBM437"}, body);
  };
  const auto first = post(report);
  ASSERT_EQ(first.status, 201);
  const auto id = nlohmann::json::parse(first.body)["id"];
  const auto again = post(report);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(nlohmann::json::parse(again.body)["id"], id);
  const auto receipt = nlohmann::json::parse(first.body)["receipt"].get<std::string>();
  EXPECT_EQ(nlohmann::json::parse(again.body)["receipt"], receipt);
  const auto sent =
      testing::RunHq({"send", "--to", server.url(), "--token-file",
                      (folder.path() / "token").string(), (folder.path() / "JQ-LIT.APP").string()});
  EXPECT_EQ(sent.status, 0);
  EXPECT_NE(sent.output.find("application " + id.dump() + ", there already, receipt " + receipt),
            std::string::npos)
      << sent.output;
  PutReport(spool.path() / "17", "JQ-LIT.APP", report);
  PutReport(spool.path() / "17", "-ART.APP", testing::EmptyReport());
  const auto imported =
      testing::RunHq({"import", folder.path().string(), "--data", data.path().string()});
  EXPECT_NE(imported.output.find(": 0 new"), std::string::npos) << imported.output;
  const auto empty = post(testing::EmptyReport());
  EXPECT_EQ(empty.status, 422);
  EXPECT_NE(empty.body.find("an application needs at least a name or an abbreviation"),
            std::string::npos);

  Store store(data.path());
  std::vector<std::string> arrivals;
  for (int i = 0; i < 200 && arrivals.size() < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    arrivals.clear();
    for (const LogEntry& entry : store.Log(id.get<std::int64_t>()))
      arrivals.push_back(entry.action + " " + entry.who);
  }
  // The spool's and the import's in either order.
  std::sort(arrivals.begin() + 2, arrivals.end());
  EXPECT_EQ(arrivals, (std::vector<std::string>{"received page", "again page", "again door 17",
                                                "again import JQ-LIT.APP", "again node obelisk"}));
  EXPECT_EQ(store.List({}).size(), 1u);
}

TEST(Import, TakesAFolderOnceAndTellsWhatIsNotAReport) {
  testing::StoreFolder data;
  testing::ScratchFolder reports;
  PutReport(reports.path(), "JQ-MUSIC.APP", SampleReport(Music));
  PutReport(reports.path() / "42", "JQ-CODE.APP", SampleReport(Coders));
  PutReport(reports.path(), "NOTE-ART.APP", "not a report\r\n");
  const auto first =
      testing::RunHq({"import", reports.path().string(), "--data", data.path().string()});
  EXPECT_EQ(first.status, 0);
  EXPECT_NE(first.output.find(": 2 new"), std::string::npos) << first.output;
  const auto second =
      testing::RunHq({"import", reports.path().string(), "--data", data.path().string()});
  EXPECT_NE(second.output.find(": 0 new"), std::string::npos) << second.output;
  const auto list = testing::RunHq({"list", "--json", "--data", data.path().string()});
  ASSERT_EQ(list.status, 0);
  std::vector<nlohmann::json> lines;
  std::istringstream in(list.output);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  // Taken in the folder's order; listed newest first.
  if (lines[0]["division"] != 2) std::swap(lines[0], lines[1]);
  EXPECT_EQ(lines[0]["division"], 2);
  EXPECT_EQ(lines[0]["source"], "door");
  EXPECT_EQ(lines[0]["source_detail"], "42");
  EXPECT_EQ(lines[0]["status"], "new");
  EXPECT_EQ(lines[0]["fields"]["Handle"], "Pixel Witch");
  EXPECT_EQ(lines[1]["division"], 3);
  EXPECT_EQ(lines[1]["source"], "import");
  EXPECT_EQ(lines[1]["source_detail"], "JQ-MUSIC.APP");
  EXPECT_EQ(testing::RunHq({"import", "/nonexistent", "--data", data.path().string()}).status, 2);
}

TEST(Read, PrintsALineOfJsonForEachReportAndStatus2ForTheOthers) {
  testing::ScratchFolder folder;
  PutReport(folder.path(), "A-ART.APP", SampleReport(Artist));
  PutReport(folder.path(), "B-DISTR.APP", SampleReport(Distribution));
  // Cut to 100 bytes, the report is no longer whole.
  PutReport(folder.path(), "BAD.APP", SampleReport(Artist).substr(0, 100));
  // The bad file stands between two good ones, to show that reading goes on after a failure: two
  // lines come out for three files, and the status is 2.
  const auto read = testing::RunHq({"read", (folder.path() / "A-ART.APP").string(),
                                    (folder.path() / "BAD.APP").string(),
                                    (folder.path() / "B-DISTR.APP").string()});
  EXPECT_EQ(read.status, 2);
  std::istringstream in(read.output);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // The ordered type keeps the fields as they were printed; the plain json type sorts its keys, so
  // the check of the first key below would tell nothing about the order.
  const auto artist = nlohmann::ordered_json::parse(line);
  EXPECT_EQ(artist["file"], (folder.path() / "A-ART.APP").string());
  EXPECT_EQ(artist["division"], 1);
  EXPECT_EQ(artist["division_name"], "Artist");
  EXPECT_EQ(artist["board"]["name"], "The Crimson Obelisk");
  EXPECT_EQ(artist["fields"].begin().key(), "RealName");
  EXPECT_EQ(artist["fields"]["Abbreviation"], "JQ");
  EXPECT_FALSE(artist["fields"].contains("Answer10"));
  ASSERT_TRUE(std::getline(in, line));
  const auto distribution = nlohmann::json::parse(line);
  EXPECT_EQ(distribution["division_name"], "Distribution");
  EXPECT_EQ(distribution["fields"]["Answer12"], "Open 24 hours");
  EXPECT_FALSE(std::getline(in, line));
}

TEST(Send, ABoardDeliversWithItsNodeTokenAndAWrongTokenIsRefused) {
  testing::StoreFolder data;
  testing::ScratchFolder folder;
  const auto added = testing::RunHq({"node", "add", "obelisk", "--data", data.path().string()});
  const std::string token = added.output.substr(0, 64);
  std::ofstream(folder.path() / "token") << token << "\n";
  std::ofstream(folder.path() / "wrong") << std::string(64, 'f') << "\n";
  PutReport(folder.path(), "JQ-LIT.APP", SampleReport(Lit));
  testing::HqServer server(data.path());
  const auto sent =
      testing::RunHq({"send", "--to", server.url(), "--token-file",
                      (folder.path() / "token").string(), (folder.path() / "JQ-LIT.APP").string()});
  EXPECT_EQ(sent.status, 0);
  const std::string receipt = Store(data.path()).Get(1)->receipt;
  EXPECT_NE(sent.output.find("JQ-LIT.APP: application 1, receipt " + receipt + "\n"),
            std::string::npos)
      << sent.output;
  const auto refused =
      testing::RunHq({"send", "--to", server.url(), "--token-file",
                      (folder.path() / "wrong").string(), (folder.path() / "JQ-LIT.APP").string()});
  EXPECT_EQ(refused.status, 2);
  const auto stored = Store(data.path()).List({});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].origin.detail, "obelisk");
}

TEST(OnNew, TheCommandHasTheApplicationInItsEnvironmentAndInputAndAFailureLosesNothing) {
  testing::ScratchFolder data;
  testing::ScratchFolder out;
  // The command appends to this file a line ID|DIVISION|NAME from its environment, then whatever
  // its input holds. It ends with status 3, so the run counts as failed after everything was
  // written.
  const std::string told = (out.path() / "told").string();
  // The name is the applicant's: it reaches the command as a value only.
  const std::string command =
      "printf '%s|%s|%s\\n' \"$KESTRION_HQ_ID\" \"$KESTRION_HQ_DIVISION\" "
      "\"$KESTRION_HQ_NAME\" >>" +
      told + "; cat >>" + told + "; exit 3";
  testing::HqServer server(data.path(), {"--on-new", command});
  std::string report = SampleReport(Music);
  const std::string name = "Real Name: Jane Q. Public\r\n";
  // The name holds both shell forms of command substitution. If the shell ever parsed it as code,
  // the checks for the literal text below would fail.
  report.replace(report.find(name), name.size(), "Real Name: $(touch pwned); `id`\r\n");
  const auto answer = testing::Http("POST", server.url() + "/api/applications",
                                    {"Content-Type: text/plain; charset=IBM437"}, report);
  ASSERT_EQ(answer.status, 201) << answer.body;
  std::string text;
  // The command runs on a thread of its own, after or beside the HTTP answer, so the file is
  // polled for up to 200 times 50 ms, until the JSON's fields are in it.
  for (int i = 0; i < 200 && text.find("\"fields\"") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(told);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::istringstream lines(text);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "1|3|$(touch pwned); `id`");
  ASSERT_TRUE(std::getline(lines, line));
  const auto json = nlohmann::json::parse(line);
  EXPECT_EQ(json["id"], 1);
  EXPECT_EQ(json["fields"]["RealName"], "$(touch pwned); `id`");
  EXPECT_FALSE(fs::exists("pwned"));
  // The command's status 3 has not touched the application: the report is kept byte for byte.
  EXPECT_EQ(Store(data.path()).Get(1)->report, report);
}

// The lines of `file` once it has `count`, or those there after 10 s.
std::vector<std::string> LinesOnce(const fs::path& file, std::size_t count) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200 && lines.size() < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(file);
    lines.clear();
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

void SubmitSome(const std::string& url, int count) {
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(testing::Http("POST", url + "/api/applications",
                            {"Content-Type: text/plain; charset=IBM437"},
                            SampleReport(Music, "applicant " + std::to_string(i)))
                  .status,
              201);
  }
}

bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string skipped, state;
  // A zombie, too, has ended: whoever adopted it has not reaped it yet.
  return !(stat >> skipped >> skipped >> state) || state == "Z";
}

TEST(OnNew, ACommandThatHangsIsEndedAtItsTimeLimitAndTheNextOnesRun) {
  testing::ScratchFolder data;
  const fs::path told = data.path() / "told";
  testing::HqServer server(data.path(),
                           {"--on-new", "echo $KESTRION_HQ_ID >>" + told.string() + "; sleep 600",
                            "--on-new-timeout", "1"});
  SubmitSome(server.url(), 5);
  EXPECT_EQ(LinesOnce(told, 5).size(), 5u);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(OnNew, SigtermEndsTheServerAndHungCommandsAndWhatWasNotToldIsToldAtTheNextStart) {
  testing::ScratchFolder data;
  const fs::path told = data.path() / "told";
  const fs::path sleepers = data.path() / "sleepers";
  {
    testing::HqServer server(
        data.path(), {"--on-new", "echo $KESTRION_HQ_ID >>" + told.string() +
                                      "; sleep 600 & echo $! >>" + sleepers.string() + "; wait"});
    SubmitSome(server.url(), 4);
    ASSERT_EQ(LinesOnce(sleepers, 2).size(), 2u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
  for (const std::string& sleeper : LinesOnce(sleepers, 2))
    EXPECT_TRUE(Gone(std::stoi(sleeper))) << sleeper;
  EXPECT_EQ(Store(data.path()).Untold().size(), 4u);

  fs::remove(told);
  testing::HqServer server(data.path(), {"--on-new", "echo $KESTRION_HQ_ID >>" + told.string()});
  auto lines = LinesOnce(told, 4);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  EXPECT_TRUE(Store(data.path()).Untold().empty());
}

}  // namespace
}  // namespace hq
