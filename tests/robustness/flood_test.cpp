// Keys by the hundred thousand, under a real pseudo-terminal: a megabyte
// pasted into a field and ten seconds of 10,000 cursor keys a second on the
// menu. The program takes every key in order, answers the next key once the
// flood is over, and keeps its memory: the keys it has not read yet wait in
// the terminal's own buffer, which pushes back on whoever types.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/scratch_directory.h"
#include "platform/terminal/testing/pty_checks.h"
#include "platform/terminal/testing/pty_session.h"
#include "resources/screens.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using terminal::PtySession;
using terminal::Shows;
using terminal::TerminalModel;

constexpr milliseconds kLimit{60'000};
// Once a flood is over, the next key is answered within this: the screen
// that Enter brings is drawn before its fade begins.
constexpr milliseconds kAnswer{10'000};
// Far less than the keys of either flood would take if they piled up in
// the program, more than the allocator's own ups and downs.
constexpr std::size_t kMostGrowthKiB = 1024;

// The program's resident memory, in KiB.
std::size_t ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6));
  }
  return 0;
}

// What a flood met on its way in.
struct Flood {
  // Measured from an eighth of the way in, when the allocator has warmed up.
  std::size_t residentWarm = 0;
  std::size_t residentMost = 0;
  bool pushedBack = false;                 // the terminal once took less than it was offered
  std::vector<std::size_t> takenBySecond;  // bytes the terminal had taken by each second
};

class FloodTest : public testing::Test {
 protected:
  FloodTest()
      : session_({.program = KESTRION_BINARY,
                  .arguments = {},
                  .columns = 80,
                  .rows = 25,
                  .directory = directory_.path(),
                  // Freed memory goes back to be used again at once, so that
                  // the resident size under AddressSanitizer shows what is held.
                  .environment = {"TERM=xterm-256color",
                                  "COLORTERM=", "ASAN_OPTIONS=quarantine_size_mb=0"}}) {}

  void WaitFor(const ScreenImage& image, milliseconds limit = kLimit) {
    ASSERT_TRUE(session_.WaitUntil([&](const TerminalModel& s) { return Shows(s, image); }, limit));
  }

  // Offers `bytes` to the terminal as `due` says how many are due by now,
  // reading the program's output meanwhile, until all are taken and read.
  Flood Send(const std::string& bytes, const std::function<std::size_t(milliseconds)>& due) {
    Flood flood;
    const auto start = steady_clock::now();
    std::size_t sent = 0;
    while ((sent < bytes.size() || session_.Unread() > 0) && steady_clock::now() - start < kLimit) {
      const auto elapsed = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
      if (sent < bytes.size() &&
          static_cast<std::size_t>(elapsed.count() / 1000) >= flood.takenBySecond.size())
        flood.takenBySecond.push_back(sent);
      const std::size_t offered =
          std::min(due(elapsed), bytes.size()) - std::min(due(elapsed), sent);
      if (offered > 0) {
        const std::size_t taken =
            session_.TypeWithoutWaiting(std::string_view(bytes).substr(sent, offered));
        flood.pushedBack = flood.pushedBack || taken < offered;
        sent += taken;
      }
      session_.Pump(milliseconds(10));
      if (flood.residentWarm == 0 && sent >= bytes.size() / 8)
        flood.residentWarm = ResidentKiB(session_.pid());
      flood.residentMost = std::max(flood.residentMost, ResidentKiB(session_.pid()));
    }
    EXPECT_EQ(sent, bytes.size()) << "the program stopped taking keys";
    return flood;
  }

  // Ends the program with Ctrl-C, as a person would.
  void End() {
    session_.Type("\x03");
    const std::optional<int> status = session_.WaitForEnd(kLimit);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 255);
    EXPECT_FALSE(session_.screen().alternateScreen());
  }

  headless::ScratchDirectory directory_;
  PtySession session_;
};

TEST_F(FloodTest, AMegabytePastedIntoAFieldIsTakenKeyByKey) {
  WaitFor(mainmenu);
  session_.Type("\r");
  WaitFor(ArtData);
  std::string text;
  for (std::size_t i = 0; i < 1024 * 1024; ++i) text.push_back(static_cast<char>('a' + i % 26));
  text.back() = 'Z';
  const Flood flood =
      Send("\x1b[200~" + text + "\x1b[201~", [](milliseconds) { return std::string::npos; });
  EXPECT_TRUE(flood.pushedBack);
  EXPECT_LE(flood.residentMost, flood.residentWarm + kMostGrowthKiB);

  // The Real Name field, 40 cells at column 16 of row 3, kept its first 39
  // characters and took each later one in its last cell.
  session_.Type("\r");
  const std::string shown = text.substr(0, 39) + "Z";
  EXPECT_TRUE(session_.WaitUntil(
      [&](const TerminalModel& s) {
        std::string cells;
        for (int column = 15; column < 55; ++column) cells += s.At(column, 2).glyph;
        return cells == shown && s.cursorRow() == 2 && s.cursorColumn() == 74;
      },
      kAnswer));
  End();
}

TEST_F(FloodTest, TenThousandKeysASecondOnTheMenuForTenSeconds) {
  WaitFor(mainmenu);
  // The start-up fade over, the menu takes keys as they come.
  session_.Pump(milliseconds(3'000));
  constexpr std::size_t kKeysPerSecond = 10'000;
  constexpr std::size_t kSeconds = 10;
  constexpr std::string_view kDown = "\x1b[B";
  std::string downs;
  for (std::size_t i = 0; i < kKeysPerSecond * kSeconds; ++i) downs += kDown;
  const Flood flood = Send(downs, [&](milliseconds elapsed) {
    return static_cast<std::size_t>(elapsed.count()) * kKeysPerSecond / 1000 * kDown.size();
  });
  for (std::size_t second = 1; second < flood.takenBySecond.size(); ++second)
    EXPECT_GT(flood.takenBySecond[second], flood.takenBySecond[second - 1])
        << "no key taken in second " << second;
  EXPECT_LE(flood.residentMost, flood.residentWarm + kMostGrowthKiB);

  // 100,000 entries down from Artist, seven entries round: Courier.
  session_.Type("\r");
  WaitFor(CourData, kAnswer);
  End();
}

}  // namespace
