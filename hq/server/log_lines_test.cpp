// What the headquarters tells the log of each event, called in process: a
// table of events and the words each line begins with, and no password,
// token or applicant's answer in any line.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "hq/boards/notifier.h"
#include "hq/boards/report_folder.h"
#include "hq/council/credentials.h"
#include "hq/log/log.h"
#include "hq/server/headquarters.h"
#include "hq/server/in_process_for_test.h"
#include "hq/server/request_for_test.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::Ask;
using testing::SampleReport;

constexpr const char* kPassword = "open sesame 42 lanterns";
constexpr const char* kAddress = "203.0.113.9";
constexpr const char* kRealName = "Jane Q. Public";  // an answer of the sample report

class LogLines : public ::testing::Test {
 public:
  LogLines() {
    store.SetMember("alice", HashPassword(kPassword));
    const std::int64_t now = std::time(nullptr);
    store.AddSession(TokenHash(session), "alice", now, now + 3600);
    Submit(SampleReport(Artist));
  }

  Response Submit(const std::string& report) {
    Request request = Ask("POST", "/api/applications");
    request.contentType = "text/plain; charset=IBM437";
    request.body = report;
    request.address = kAddress;
    return hq.Handle(request);
  }
  Response LogIn(const std::string& password) {
    Request request = testing::LoginRequest("alice", password, kFormKey);
    request.address = kAddress;
    return hq.Handle(request);
  }
  Response AsMember(const std::string& path, std::map<std::string, std::string> form) {
    Request request = Ask("POST", path);
    request.cookies[std::string(kSessionCookie)] = session;
    request.form = std::move(form);
    request.form.emplace("csrf", CsrfToken(kFormKey, session));
    request.address = kAddress;
    return hq.Handle(request);
  }

  testing::ScratchFolder data;
  Store store{data.path()};
  const std::string kFormKey = std::string(32, 'k');
  Headquarters hq{store, [this] {
                    ServerSettings settings;
                    settings.formKey = kFormKey;
                    settings.rate = 0;
                    return settings;
                  }()};
  std::string session = NewToken();
};

struct Event {
  const char* what;
  std::function<void(LogLines&)> happen;
  const char* line;  // what the event's last line begins with
};

// Every line the events make, with what none of them may hold.
void ExpectNoSecretIn(const std::vector<std::string>& lines, const std::string& session) {
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("open sesame"), std::string::npos) << line;
    EXPECT_EQ(line.find("guess"), std::string::npos) << line;
    EXPECT_EQ(line.find(session), std::string::npos) << line;
    EXPECT_EQ(line.find(TokenHash(session)), std::string::npos) << line;
    EXPECT_EQ(line.find(kRealName), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

TEST_F(LogLines, EachEventOfTheServerIsOneLineWithItsWords) {
  const std::string address = std::string(" address=") + kAddress;
  const std::vector<Event> events = {
      {"an application", [](LogLines& t) { EXPECT_EQ(t.Submit(SampleReport(Music)).status, 201); },
       "info: application received id=2 division=3 source=page from=203.0.113.9 bytes="},
      {"a report refused", [](LogLines& t) { EXPECT_EQ(t.Submit("not a report").status, 422); },
       "warning: report refused status=422 why="},
      {"a wrong password", [](LogLines& t) { EXPECT_EQ(t.LogIn("guess one").status, 403); },
       "warning: login failed name=alice address=203.0.113.9"},
      {"a login", [](LogLines& t) { EXPECT_EQ(t.LogIn(kPassword).status, 303); },
       "info: session begun member=alice address=203.0.113.9"},
      {"a decision",
       [](LogLines& t) {
         EXPECT_EQ(t.AsMember("/council/applications/1/decision", {{"action", "accepted"}}).status,
                   303);
       },
       "info: decision member=alice id=1 status=accepted"},
      {"a note",
       [](LogLines& t) {
         EXPECT_EQ(t.AsMember("/council/applications/1/decision",
                              {{"action", "note"}, {"note", "Jane Q. Public called"}})
                       .status,
                   303);
       },
       "info: note added member=alice id=1"},
      {"a logout", [](LogLines& t) { EXPECT_EQ(t.AsMember("/council/logout", {}).status, 303); },
       "info: session ended member=alice address=203.0.113.9"},
      {"logins throttled",
       [](LogLines& t) {
         for (int i = 0; i < 5; ++i) t.LogIn("guess " + std::to_string(i));
         EXPECT_EQ(t.LogIn(kPassword).status, 429);
       },
       "warning: login throttled name=alice address=203.0.113.9"},
  };
  for (const Event& event : events) {
    log::Capture capture;
    event.happen(*this);
    const auto lines = capture.Lines();
    ASSERT_FALSE(lines.empty()) << event.what;
    EXPECT_TRUE(lines.back().starts_with(event.line)) << event.what << ": " << lines.back();
    ExpectNoSecretIn(lines, session);
  }
}

TEST_F(LogLines, TheBoardsFoldersAndTheNotifierTellWhatTheyDid) {
  testing::ScratchFolder spool;
  std::filesystem::create_directory(spool.path() / "42");
  std::ofstream(spool.path() / "42" / "JQ-MUSIC.APP", std::ios::binary) << SampleReport(Music);
  std::ofstream(spool.path() / "42" / "XX-ART.APP", std::ios::binary) << "not a report";
  log::Capture capture;
  {
    ReportFolder folder(store, spool.path());
    EXPECT_EQ(folder.Scan(), 1);
  }
  {
    // Commands that read what they are given: this process, unlike the
    // server, does not ignore SIGPIPE.
    Notifier ran(store, "cat >/dev/null", std::chrono::seconds(10));
    ran.Tell(1);
    ran.Finish();
    Notifier failed(store, "cat >/dev/null; exit 3", std::chrono::seconds(10));
    failed.Tell(1);
    failed.Finish();
  }
  const auto lines = capture.Lines();
  const std::vector<std::string> expected = {
      "info: application received id=2 division=3 source=door from=" +
          (spool.path() / "42" / "JQ-MUSIC.APP").string() + " bytes=",
      "warning: report refused file=" + (spool.path() / "42" / "XX-ART.APP").string() + " why=",
      "info: on-new run id=1", "error: on-new failed id=1 why=\"status 3\""};
  for (const std::string& words : expected) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.starts_with(words); }),
              1)
        << words;
  }
  EXPECT_EQ(lines.size(), expected.size());
  ExpectNoSecretIn(lines, session);
}

}  // namespace
}  // namespace hq
