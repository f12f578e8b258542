#include "hq/log/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace hq::log {
namespace {

struct CleanCase {
  const char* what;
  std::string text;
  std::size_t most;
  std::string expected;
};

class CleanTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanTest, TakesOutControlsAndCuts) {
  EXPECT_EQ(Clean(GetParam().text, GetParam().most), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CleanTest,
    testing::Values(CleanCase{"plain", "alice", 10, "alice"},
                    CleanCase{"a newline would forge a line", "alice\ninfo: session begun", 80,
                              "aliceinfo: session begun"},
                    CleanCase{"escape and bell", "a\x1b[2Jb\x07", 80, "a[2Jb"},
                    CleanCase{"delete and C1 controls",
                              "a\x7f"
                              "b\xc2\x9b"
                              "c",
                              80, "abc"},
                    CleanCase{"cut, marked", "abcdefgh", 3, "abc..."},
                    CleanCase{"exactly the length is not cut", "abc", 3, "abc"},
                    CleanCase{"cut counts characters, never halves one", "\xc3\xa9\xc3\xa9\xc3\xa9",
                              2, "\xc3\xa9\xc3\xa9..."},
                    CleanCase{"controls are not counted", "\n\n\nab", 2, "ab"},
                    CleanCase{"a stray byte shown as ?",
                              "a\xff"
                              "b",
                              80, "a?b"},
                    CleanCase{"a cut character at the end", "ab\xe2\x82", 80, "ab??"}),
    [](const testing::TestParamInfo<CleanCase>& param) {
      return "case" + std::to_string(param.index);
    });

TEST(LogLine, LevelAndWordsFirstThenFields) {
  EXPECT_EQ(Line(Level::kInfo, "application received",
                 {{"id", 12}, {"division", 3}, {"source", "web"}, {"bytes", std::size_t{2048}}}),
            "info: application received id=12 division=3 source=web bytes=2048");
  EXPECT_EQ(Line(Level::kWarning, "login failed", {{"name", "bob"}}),
            "warning: login failed name=bob");
  EXPECT_EQ(Line(Level::kError, "store error", {}), "error: store error");
}

TEST(LogLine, TextsWithSpacesOrQuotesAreQuoted) {
  EXPECT_EQ(Line(Level::kWarning, "login failed", {{"name", "al \"x\" y=1"}, {"address", ""}}),
            R"(warning: login failed name="al \"x\" y=1" address="")");
}

TEST(LogLine, AFieldFromOutsideCannotMakeASecondLine) {
  const std::string line =
      Line(Level::kWarning, "login failed", {{"name", std::string(500, 'a') + "\r\nerror: x"}});
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line, "warning: login failed name=" + std::string(kFieldLength, 'a') + "...");
}

TEST(LogCapture, TakesTheLinesOfEveryThreadWhileItLives) {
  Capture capture;
  std::thread other([] { Info("session ended", {{"member", "alice"}}); });
  other.join();
  Error("store error", {{"error", "disk full"}});
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"info: session ended member=alice",
                                                       "error: store error error=\"disk full\""}));
}

// Standard error sent to a pipe while one lives.
class StandardErrorPipe {
 public:
  StandardErrorPipe() : saved_(::dup(STDERR_FILENO)) {
    EXPECT_EQ(::pipe2(ends_, O_NONBLOCK), 0);
    ::dup2(ends_[1], STDERR_FILENO);
  }
  ~StandardErrorPipe() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  StandardErrorPipe(const StandardErrorPipe&) = delete;
  StandardErrorPipe& operator=(const StandardErrorPipe&) = delete;

  // What was written since the last call.
  std::string Written() {
    std::string written;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends_[0], buffer, sizeof buffer)) > 0;)
      written.append(buffer, static_cast<std::size_t>(got));
    return written;
  }

 private:
  int saved_;
  int ends_[2];
};

TEST(LogBatch, KeepsItsThreadsLinesUntilItEndsThenWritesThemTogether) {
  StandardErrorPipe standardError;
  {
    const Batch batch;
    Info("application received", {{"id", 1}});
    Info("application received", {{"id", 2}});
    std::thread other([] { Warning("report refused", {{"status", 429}}); });
    other.join();
    EXPECT_EQ(standardError.Written(), "warning: report refused status=429\n");
  }
  EXPECT_EQ(standardError.Written(),
            "info: application received id=1\ninfo: application received id=2\n");
}

}  // namespace
}  // namespace hq::log
