// The kestrion program as a telnet service, served as its README says by
// systemd-socket-activate on a loopback port: the negotiation, telnet
// commands among the keys, and fifty callers at once, each report exact.
#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "output/testing/file_bytes.h"
#include "platform/door/testing/bbs_keys.h"
#include "platform/door/testing/lit_application.h"
#include "platform/door/testing/telnet_caller.h"
#include "platform/door/testing/telnet_service.h"
#include "platform/headless/run.h"
#include "platform/headless/scratch_directory.h"
#include "shell/program.h"

namespace door::testing {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

constexpr milliseconds kLimit{120'000};

std::string Bytes(std::initializer_list<int> codes) {
  return TelnetBytes(codes);
}

constexpr int kIac = 255, kWill = 251, kDo = 253, kSb = 250, kSe = 240, kNop = 241, kAyt = 246;
constexpr int kBinary = 0, kEcho = 1, kSga = 3, kTtype = 24, kNaws = 31;

const std::string kNawsIs80x25 = Bytes({kIac, kSb, kNaws, 0, 80, 0, 25, kIac, kSe});

const std::string kClientAgrees = ClientAgrees();

// The keys on the wire with telnet commands among them: a no-operation
// after every Enter, an are-you-there and a new window size once.
std::string WithCommands(const std::string& keys) {
  std::string wire;
  bool once = true;
  for (const char c : TelnetData(keys)) {
    wire += c;
    if (c != '\r') continue;
    wire += Bytes({kIac, kNop});
    if (once) wire += Bytes({kIac, kAyt}) + kNawsIs80x25;
    once = false;
  }
  return wire;
}

// The reports in every caller's folder under `reports`, by name; a name
// found twice is counted under a name of its own.
std::map<std::string, std::string> ReportsIn(const fs::path& reports, int& folders) {
  std::map<std::string, std::string> found;
  folders = 0;
  for (const auto& folder : fs::directory_iterator(reports)) {
    ++folders;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      std::string name = file.path().filename().string();
      if (found.contains(name)) name += " again in " + folder.path().filename().string();
      found[name] = FileBytes(file.path());
    }
  }
  return found;
}

TEST(TelnetService, NegotiatesAndTakesTelnetCommandsOutOfTheKeys) {
  headless::ScratchDirectory scratch;
  TelnetService service(KESTRION_BINARY, scratch.path());
  TelnetCaller caller(service.port(), milliseconds(10'000));
  ASSERT_TRUE(caller.connected());
  const std::vector<std::string> offers = {
      Bytes({kIac, kWill, kEcho}), Bytes({kIac, kWill, kSga}), Bytes({kIac, kWill, kBinary}),
      Bytes({kIac, kDo, kBinary}), Bytes({kIac, kDo, kNaws}),  Bytes({kIac, kDo, kTtype})};
  EXPECT_TRUE(caller.WaitUntil(
      [&](const TelnetCaller& c) {
        return std::all_of(offers.begin(), offers.end(),
                           [&](const std::string& offer) { return c.Sent(offer); });
      },
      kLimit));
  ASSERT_TRUE(caller.SendRaw(kClientAgrees));
  EXPECT_TRUE(
      caller.WaitUntil([&](const TelnetCaller& c) { return c.Sent(TerminalTypeSend()); }, kLimit));
  ASSERT_TRUE(caller.SendRaw(TerminalTypeIs("ANSI")));

  // FFh typed into a field comes doubled and reaches the program as itself,
  // which the field does not take.
  const headless::Timeline keys = LitApplication("TC", "Poe\xFFtry");
  ASSERT_TRUE(caller.SendRaw(WithCommands(BbsBytes(keys))));
  EXPECT_TRUE(caller.WaitUntil([](const TelnetCaller& c) { return c.ended(); }, kLimit));
  EXPECT_EQ(caller.screen().faults(), std::vector<std::string>{});

  const auto reference = headless::Run(keys, [] { RunProgram(); });
  ASSERT_EQ(reference.files.size(), 1u);
  EXPECT_NE(reference.files.begin()->second.find("Poetry\r\n"), std::string::npos);
  int folders = 0;
  EXPECT_EQ(ReportsIn(scratch.path(), folders), reference.files);
  EXPECT_EQ(folders, 1);
}

// The terminal type comes in one piece with the start of a key's sequence,
// the rest of it a moment later: the charset the type names takes over
// without losing the key begun (here Up, then Enter: Exit).
TEST(TelnetService, AKeyBegunWithTheTerminalTypeIsKept) {
  headless::ScratchDirectory scratch;
  TelnetService service(KESTRION_BINARY, scratch.path());
  TelnetCaller caller(service.port(), milliseconds(10'000));
  ASSERT_TRUE(caller.connected());
  ASSERT_TRUE(caller.SendRaw(kClientAgrees));
  ASSERT_TRUE(
      caller.WaitUntil([&](const TelnetCaller& c) { return c.Sent(TerminalTypeSend()); }, kLimit));
  ASSERT_TRUE(caller.SendRaw(TerminalTypeIs("xterm-256color") + "\x1b["));
  std::this_thread::sleep_for(milliseconds(30));
  ASSERT_TRUE(caller.SendRaw("A\r"));
  EXPECT_TRUE(
      caller.WaitUntil([](const TelnetCaller& c) { return c.ended(); }, milliseconds(20'000)));
  EXPECT_NE(caller.data().find("(c) 1994 kESTRiON Productions"), std::string::npos);
}

TEST(TelnetService, ProbesThatSendNothingLeaveNoFolder) {
  constexpr int kProbes = 100;
  headless::ScratchDirectory scratch;
  TelnetService service(KESTRION_BINARY, scratch.path());
  std::vector<std::unique_ptr<TelnetCaller>> probes;
  for (int i = 0; i < kProbes; ++i) {
    probes.push_back(std::make_unique<TelnetCaller>(service.port(), milliseconds(10'000)));
    ASSERT_TRUE(probes.back()->connected()) << i;
    // Connected, and gone without a word, as a port scanner is.
    shutdown(probes.back()->descriptor(), SHUT_WR);
  }
  for (const auto& probe : probes) {
    EXPECT_TRUE(probe->WaitUntil([](const TelnetCaller& c) { return c.ended(); }, kLimit));
  }
  EXPECT_TRUE(fs::is_empty(scratch.path())) << "no folder for a caller who wrote no report";
}

TEST(TelnetService, FiftyCallersAtOnceEachCompleteAnApplication) {
  constexpr int kCallers = 50;
  headless::ScratchDirectory scratch;
  TelnetService service(KESTRION_BINARY, scratch.path());
  std::vector<std::unique_ptr<TelnetCaller>> callers;
  std::map<std::string, std::string> expected;
  for (int i = 0; i < kCallers; ++i) {
    const std::string abbreviation{static_cast<char>('A' + i / 26),
                                   static_cast<char>('A' + i % 26)};
    const headless::Timeline keys = LitApplication(abbreviation);
    const auto reference = headless::Run(keys, [] { RunProgram(); });
    expected.insert(reference.files.begin(), reference.files.end());
    callers.push_back(std::make_unique<TelnetCaller>(service.port(), milliseconds(10'000)));
    ASSERT_TRUE(callers.back()->connected()) << i;
    ASSERT_TRUE(callers.back()->SendRaw(kClientAgrees + WithCommands(BbsBytes(keys))));
  }
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCallers));
  // Every caller read as it comes, until each has been let go.
  const auto end = std::chrono::steady_clock::now() + kLimit;
  for (;;) {
    std::vector<pollfd> fds;
    for (const auto& caller : callers)
      if (!caller->ended()) fds.push_back({caller->descriptor(), POLLIN, 0});
    if (fds.empty() || std::chrono::steady_clock::now() >= end) break;
    poll(fds.data(), fds.size(), 100);
    for (const auto& caller : callers)
      if (!caller->ended()) caller->Read(milliseconds(0));
  }
  int ended = 0;
  for (const auto& caller : callers) ended += caller->ended() ? 1 : 0;
  EXPECT_EQ(ended, kCallers);
  int folders = 0;
  EXPECT_EQ(ReportsIn(scratch.path(), folders), expected);
  EXPECT_EQ(folders, kCallers);
}

}  // namespace
}  // namespace door::testing
