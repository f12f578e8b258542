// The store as a sysop makes and keeps it: init, the refusal of a folder
// without one, members' passwords, imports and the backup's round trip.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <regex>

#include "hq/store/store.h"
#include "hq/testing/files_holding.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

namespace fs = std::filesystem;
using testing::RunHq;
using testing::SampleReport;

constexpr const char* kPassword = "swordfish 1 tangerine\n";

std::vector<std::string> On(const fs::path& data, std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--data", data.string()});
  return arguments;
}

void Put(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(StoreRequired, EveryCommandRefusesAFolderWithoutAStoreAndMakesNothing) {
  testing::ScratchFolder scratch;
  const fs::path empty = scratch.path() / "empty";
  const fs::path missing = scratch.path() / "missing";
  fs::create_directory(empty);
  const std::vector<std::vector<std::string>> commands = {{"serve", "--listen", "127.0.0.1:0"},
                                                          {"council", "add", "alice"},
                                                          {"council", "passwd", "alice"},
                                                          {"council", "remove", "alice"},
                                                          {"council", "list"},
                                                          {"council", "unlock", "alice"},
                                                          {"node", "add", "obelisk"},
                                                          {"node", "remove", "obelisk"},
                                                          {"import", scratch.path().string()},
                                                          {"list"},
                                                          {"show", "1"},
                                                          {"export", "--json"},
                                                          {"erase", "1", "--reason", "asked"}};
  for (const auto& command : commands) {
    for (const fs::path& data : {empty, missing}) {
      EXPECT_EQ(RunHq(On(data, command), kPassword).status, 2) << command[0] << " " << data;
    }
    EXPECT_TRUE(fs::is_empty(empty)) << command[0];
    EXPECT_FALSE(fs::exists(missing)) << command[0];
  }
}

TEST(StoreRequired, InitAndServeInitMakeThePrivateFolderAndTheStore) {
  testing::ScratchFolder scratch;
  const fs::path data = scratch.path() / "store";
  ASSERT_EQ(RunHq(On(data, {"init"})).status, 0);
  struct stat folder {};
  ASSERT_EQ(::stat(data.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_regular_file(StoreFile(data)));
  EXPECT_EQ(RunHq(On(data, {"list"})).status, 0);
  EXPECT_EQ(RunHq(On(data, {"init"})).status, 0) << "a store there already is kept";

  const fs::path served = scratch.path() / "served";
  testing::HqServer server(served);  // serve --init
  EXPECT_TRUE(fs::is_regular_file(StoreFile(served)));
}

TEST(CouncilPasswords, PasswdOnlyForAMemberAndEveryPasswordByTheRule) {
  testing::StoreFolder data;
  EXPECT_EQ(RunHq(On(data.path(), {"council", "passwd", "alice"}), kPassword).status, 2);
  EXPECT_EQ(RunHq(On(data.path(), {"council", "add", "alice"}), "password1234\n").status, 2);
  EXPECT_EQ(RunHq(On(data.path(), {"council", "add", "alice"}), "short\n").status, 2);
  Store store(data.path());
  EXPECT_FALSE(store.MemberHash("alice"));
  ASSERT_EQ(RunHq(On(data.path(), {"council", "add", "alice"}), kPassword).status, 0);
  const auto first = store.MemberHash("alice");
  EXPECT_EQ(RunHq(On(data.path(), {"council", "passwd", "alice"}), "aliceAlice12\n").status, 2);
  EXPECT_EQ(store.MemberHash("alice"), first);
  const auto changed =
      RunHq(On(data.path(), {"council", "passwd", "alice"}), "lantern 9 orchard\n");
  EXPECT_EQ(changed.status, 0);
  EXPECT_EQ(changed.output, "new password for alice\n");
  EXPECT_NE(store.MemberHash("alice"), first);
}

TEST(CouncilMembers, ListShowsEachMembersLoginAndLockAndUnlockLiftsIt) {
  testing::StoreFolder data;
  ASSERT_EQ(RunHq(On(data.path(), {"council", "add", "bob"}), kPassword).status, 0);
  ASSERT_EQ(RunHq(On(data.path(), {"council", "add", "alice"}), kPassword).status, 0);
  {
    Store store(data.path());
    store.AddSession("token", "alice", std::time(nullptr), std::time(nullptr) + 60);
    store.LockMember("bob", 4102444800);  // 2100-01-01
  }
  const auto listed = RunHq(On(data.path(), {"council", "list"}));
  ASSERT_EQ(listed.status, 0);
  const auto alice = listed.output.substr(0, listed.output.find('\n'));
  const auto bob = listed.output.substr(alice.size() + 1);
  EXPECT_TRUE(alice.starts_with("alice\tadded 20")) << alice;
  EXPECT_NE(alice.find("\tlast login 20"), std::string::npos) << alice;
  EXPECT_TRUE(alice.ends_with("\tnot locked")) << alice;
  EXPECT_NE(bob.find("\tnever logged in\t"), std::string::npos) << bob;
  EXPECT_TRUE(bob.ends_with("\tlocked until 2100-01-01T00:00:00Z\n")) << bob;

  EXPECT_EQ(RunHq(On(data.path(), {"council", "unlock", "bob"})).output, "unlocked bob\n");
  EXPECT_EQ(RunHq(On(data.path(), {"council", "unlock", "bob"})).output, "not locked: bob\n");
  EXPECT_EQ(RunHq(On(data.path(), {"council", "unlock", "carol"})).status, 2);
  EXPECT_EQ(Store(data.path()).LockedUntil("bob", std::time(nullptr)), std::nullopt);
}

TEST(StoreOwner, RootWorksOnAServicesStoreAsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  // The service's folder, made for it; the store made and used by root.
  testing::ScratchFolder data;
  constexpr uid_t kService = 65534;
  ASSERT_EQ(::chown(data.path().c_str(), kService, kService), 0);
  ASSERT_EQ(RunHq(On(data.path(), {"init"})).status, 0);
  ASSERT_EQ(RunHq(On(data.path(), {"council", "add", "alice"}), kPassword).status, 0);
  for (const auto& entry : fs::directory_iterator(data.path())) {
    struct stat file {};
    ASSERT_EQ(::stat(entry.path().c_str(), &file), 0);
    EXPECT_EQ(file.st_uid, kService) << entry.path();
  }
}

class Imports : public ::testing::Test {
 protected:
  std::string List(const fs::path& store) { return RunHq(On(store, {"list", "--json"})).output; }

  testing::StoreFolder data;
  testing::ScratchFolder files;
};

TEST_F(Imports, AReportFileIsTakenOnceAndTheCommandRunsForIt) {
  const fs::path mailed = files.path() / "jq-art.app";
  Put(mailed, SampleReport(Artist));
  const fs::path told = files.path() / "told";
  const std::string onNew = "echo $KESTRION_HQ_ID >> " + told.string();
  const auto first = RunHq(On(data.path(), {"import", "--on-new", onNew, mailed.string()}));
  EXPECT_EQ(first.status, 0);
  const std::string receipt = "[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{4}){3}";
  EXPECT_TRUE(
      std::regex_match(first.output, std::regex(mailed.string() + ": application 1, receipt " +
                                                receipt + "\n" + mailed.string() + ": 1 new\n")))
      << first.output;
  EXPECT_EQ(RunHq(On(data.path(), {"import", "--on-new", onNew, mailed.string()})).output,
            mailed.string() + ": 0 new\n");
  std::ifstream in(told);
  std::string ids((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(ids, "1\n");
  EXPECT_EQ(RunHq(On(data.path(), {"import", (files.path() / "none").string()})).status, 2);
}

// erase: the applications named gone from every file of the store, their
// tombstones listed, the same file not taken again.
TEST_F(Imports, EraseLeavesATombstoneAndTheTextInNoFile) {
  constexpr const char* kHandle = "Xanthippe Mordecaiwell";
  const fs::path mailed = files.path() / "jq-cour.app";
  Put(mailed, SampleReport(Courier, kHandle));
  const fs::path other = files.path() / "jq-mus.app";
  Put(other, SampleReport(Music));
  ASSERT_EQ(RunHq(On(data.path(), {"import", mailed.string(), other.string()})).status, 0);
  ASSERT_FALSE(testing::FilesHolding(data.path(), kHandle).empty());
  const std::int64_t id = [&] {
    Store store(data.path());
    ListFilter filter;
    filter.division = static_cast<int>(Courier);
    return store.List(filter).at(0).id;
  }();
  const std::string number = std::to_string(id);

  const auto erased = RunHq(On(data.path(), {"erase", number, "--reason", "asked by mail"}));
  EXPECT_EQ(erased.status, 0);
  EXPECT_EQ(erased.output, "erased " + number + "\n");
  EXPECT_EQ(testing::FilesHolding(data.path(), kHandle), std::vector<std::string>{});
  const std::string listed = RunHq(On(data.path(), {"list"})).output;
  EXPECT_NE(listed.find(number + "\t"), std::string::npos);
  EXPECT_NE(listed.find("\terased\t"), std::string::npos);
  const std::string shown = RunHq(On(data.path(), {"show", number})).output;
  EXPECT_NE(shown.find("  operator"), std::string::npos) << shown;
  EXPECT_NE(shown.find("erased  asked by mail"), std::string::npos) << shown;

  EXPECT_EQ(RunHq(On(data.path(), {"erase", number, "--reason", "x"})).output,
            number + " was erased already\n");
  EXPECT_EQ(RunHq(On(data.path(), {"erase", "99", "--reason", "x"})).status, 2);
  EXPECT_EQ(RunHq(On(data.path(), {"erase", number})).status, 2) << "a reason is required";
  EXPECT_EQ(RunHq(On(data.path(), {"import", mailed.string()})).output,
            mailed.string() + ": 0 new\n");
  EXPECT_EQ(testing::FilesHolding(data.path(), kHandle), std::vector<std::string>{});

  // A backup made now holds its tombstone alone, and a store restored
  // from it does not take the report again either.
  const std::string backup = RunHq(On(data.path(), {"export", "--json"})).output;
  EXPECT_EQ(backup.find(kHandle), std::string::npos);
  EXPECT_NE(backup.find("\"erased\":"), std::string::npos);
  const std::string sheet = RunHq(On(data.path(), {"export", "--csv"})).output;
  EXPECT_EQ(sheet.find("\r\n" + number + ","), std::string::npos) << sheet;
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 2);
  const fs::path kept = files.path() / "backup.json";
  Put(kept, backup);
  testing::StoreFolder restored;
  EXPECT_EQ(RunHq(On(restored.path(), {"import", "--json", kept.string()})).output,
            kept.string() + ": 2 restored\n");
  EXPECT_EQ(RunHq(On(restored.path(), {"export", "--json"})).output, backup);
  EXPECT_EQ(RunHq(On(restored.path(), {"import", mailed.string()})).output,
            mailed.string() + ": 0 new\n");
}

// A time `days` days ago, as the store writes them; its day alone.
std::string DaysAgo(int days, bool dayAlone = false) {
  const std::time_t then = std::time(nullptr) - std::time_t{days} * 24 * 3600;
  std::tm utc{};
  gmtime_r(&then, &utc);
  char text[32];
  std::strftime(text, sizeof text, dayAlone ? "%F" : "%FT%TZ", &utc);
  return text;
}

// Each way of erasing what was decided long enough ago erases those
// accepted or rejected before it, and nothing else.
TEST(DecidedLongAgo, AreErasedByTheTimerCommandAndByTheServer) {
  const struct {
    Status status;
    int decidedDaysAgo;  // 0: no decision
    bool erased;
  } applications[] = {{Status::Accepted, 40, true},  {Status::Rejected, 31, true},
                      {Status::Accepted, 10, false}, {Status::Rejected, 29, false},
                      {Status::Hold, 40, false},     {Status::New, 0, false}};
  const std::vector<std::vector<std::string>> ways = {
      {"erase", "--decided-before", DaysAgo(30, true)},
      {"erase", "--decided-before", DaysAgo(30)},
      {"serve", "--listen", "127.0.0.1:0", "--keep-decided", "30"}};
  for (const auto& way : ways) {
    testing::StoreFolder data;
    {
      Store store(data.path());
      std::int64_t id = 0;
      for (const auto& application : applications) {
        const std::string report = SampleReport(Music, "Tune " + std::to_string(++id));
        Restored restored;
        restored.id = id;
        restored.received = DaysAgo(60);
        restored.status = application.status;
        restored.added = {
            report, std::get<Application>(ReadApplication(report)), {"page", ""}, {}, {}};
        if (application.decidedDaysAgo > 0)
          restored.log.push_back({DaysAgo(application.decidedDaysAgo), "alice",
                                  std::string(StatusName(application.status)), ""});
        ASSERT_EQ(store.Restore(restored), id);
      }
    }
    if (way.front() == "serve") {
      testing::HqServer server(data.path(), {"--keep-decided", "30"});
    } else {
      EXPECT_EQ(RunHq(On(data.path(), way)).status, 0) << way.back();
    }
    Store store(data.path());
    std::int64_t id = 0;
    for (const auto& application : applications) {
      const auto stored = store.Get(++id);
      ASSERT_TRUE(stored);
      EXPECT_EQ(!stored->summary.erased.empty(), application.erased) << way.back() << " " << id;
      if (application.erased) {
        EXPECT_EQ(store.Log(id).back().note, way.front() == "serve"
                                                 ? "kept 30 days after the decision"
                                                 : "decided before " + way.back());
      }
    }
  }
}

TEST_F(Imports, ExportJsonIsABackupThatRestoresWhatTheStoreLacks) {
  {
    Store store(data.path());
    for (const auto division : {Artist, Courier, Music}) {
      const std::string report = SampleReport(division);
      store.Add({report,
                 std::get<Application>(ReadApplication(report)),
                 {"door", "12"},
                 {{"LOGO.ANS", std::string("\0\x1B", 2)}},
                 "12/" + std::to_string(static_cast<int>(division))});
    }
    store.Decide(2, Status::Accepted, "alice", "welcome");
  }
  const fs::path backup = files.path() / "backup.json";
  Put(backup, RunHq(On(data.path(), {"export", "--json"})).output);

  testing::StoreFolder restored;
  const auto first = RunHq(On(restored.path(), {"import", "--json", backup.string()}));
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.output, backup.string() + ": 3 restored\n");
  EXPECT_EQ(List(restored.path()), List(data.path()));
  EXPECT_EQ(RunHq(On(restored.path(), {"export", "--json"})).output,
            RunHq(On(data.path(), {"export", "--json"})).output);
  EXPECT_EQ(RunHq(On(restored.path(), {"import", "--json", backup.string()})).output,
            backup.string() + ": 0 restored\n");

  // A store that has some: only the others, under their own numbers.
  testing::StoreFolder partly;
  const auto lines = RunHq(On(data.path(), {"export", "--json"})).output;
  const fs::path one = files.path() / "one.json";
  Put(one, lines.substr(0, lines.find('\n') + 1));
  ASSERT_EQ(RunHq(On(partly.path(), {"import", "--json", one.string()})).status, 0);
  EXPECT_EQ(RunHq(On(partly.path(), {"import", "--json", backup.string()})).output,
            backup.string() + ": 2 restored\n");
  EXPECT_EQ(List(partly.path()), List(data.path()));

  const fs::path broken = files.path() / "broken.json";
  Put(broken, "{\"id\": 1}\nnot json\n");
  EXPECT_EQ(RunHq(On(partly.path(), {"import", "--json", broken.string()})).status, 2);
}

}  // namespace
}  // namespace hq
