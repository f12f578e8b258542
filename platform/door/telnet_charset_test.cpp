// Callers of the telnet service in the two charsets boards meet: a telnet
// client in a UTF-8 terminal (its screen read back through libvterm, an
// emulator nobody here wrote) and a BBS client of code page 437. The
// charset follows the terminal type the client names, unless --charset
// says otherwise; keys typed in either make the same report.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "output/testing/file_bytes.h"
#include "platform/door/testing/bbs_keys.h"
#include "platform/door/testing/lit_application.h"
#include "platform/door/testing/shown_rows.h"
#include "platform/door/testing/telnet_caller.h"
#include "platform/door/testing/telnet_service.h"
#include "platform/headless/run.h"
#include "platform/headless/scratch_directory.h"
#include "platform/terminal/testing/vterm_mirror.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "shell/program.h"

namespace door::testing {
namespace {

using std::chrono::milliseconds;
using terminal::Charset;
namespace fs = std::filesystem;

constexpr milliseconds kLimit{60'000};

// A caller who agrees to the negotiation and, asked, names its terminal.
std::unique_ptr<TelnetCaller> Call(const TelnetService& service, const std::string& terminalType) {
  auto caller = std::make_unique<TelnetCaller>(service.port(), milliseconds(10'000));
  EXPECT_TRUE(caller->connected());
  EXPECT_TRUE(caller->SendRaw(ClientAgrees()));
  EXPECT_TRUE(
      caller->WaitUntil([](const TelnetCaller& c) { return c.Sent(TerminalTypeSend()); }, kLimit));
  EXPECT_TRUE(caller->SendRaw(TerminalTypeIs(terminalType)));
  return caller;
}

// The caller's screen in libvterm, fed what the server sent so far.
class Mirror {
 public:
  void Catch(const TelnetCaller& caller) {
    vterm_.Feed(std::string_view(caller.data()).substr(fed_));
    fed_ = caller.data().size();
  }
  const terminal::VtermMirror& screen() const { return vterm_; }

 private:
  terminal::VtermMirror vterm_{80, 25};
  std::size_t fed_ = 0;
};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keys as a client in a UTF-8 terminal sends them: each character of code
// page 437 beyond ASCII as its Unicode character.
std::string InUtf8(const std::string& cp437) {
  std::string utf8;
  for (const char c : cp437) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      text::AppendUtf8(text::Cp437ToUnicode(code), utf8);
    }
  }
  return utf8;
}

TEST(TelnetCharset, AnXtermCallerGetsUtf8WithTheMenuAtItsColumns) {
  headless::ScratchDirectory scratch;
  const fs::path log = scratch.path() / "log";
  fs::create_directory(scratch.path() / "reports");
  TelnetService service(KESTRION_BINARY, scratch.path() / "reports", {}, log);
  const auto caller = Call(service, "xterm-256color");
  const auto rows = MenuRows(Charset::Utf8);
  Mirror mirror;
  EXPECT_TRUE(caller->WaitUntil(
      [&](const TelnetCaller& c) {
        mirror.Catch(c);
        return ShowsRows(rows, [&](int row) { return mirror.screen().RowText(row); });
      },
      kLimit))
      << mirror.screen().RowText(0);
  const std::string arrows = mirror.screen().RowText(22);
  EXPECT_NE(arrows.find("Use ↑ and ↓ to Move"), std::string::npos) << arrows;
  EXPECT_EQ(caller->data().find('\x18'), std::string::npos) << "18h is CAN to a VT terminal";
  EXPECT_EQ(caller->data().find('\x19'), std::string::npos);
  EXPECT_EQ(mirror.screen().DefaultColoured(), (std::vector<std::pair<int, int>>{}))
      << "every cell in colours of its own, black included";
  EXPECT_NE(FileText(log).find(": came, utf8 (terminal xterm-256color)\n"), std::string::npos)
      << FileText(log);
}

TEST(TelnetCharset, ABbsClientOrCharsetCp437GetsCodePage437) {
  struct Case {
    const char* terminalType;
    std::vector<std::string> arguments;
  };
  for (const Case& c :
       {Case{"ANSI", {}}, Case{"SyncTERM", {}}, Case{"xterm-256color", {"--charset=cp437"}}}) {
    headless::ScratchDirectory scratch;
    const fs::path log = scratch.path() / "log";
    fs::create_directory(scratch.path() / "reports");
    TelnetService service(KESTRION_BINARY, scratch.path() / "reports", c.arguments, log);
    const auto caller = Call(service, c.terminalType);
    const auto rows = MenuRows(Charset::Cp437);
    EXPECT_TRUE(caller->WaitUntil(
        [&](const TelnetCaller& t) {
          return ShowsRows(rows, [&](int row) { return t.screen().RowText(row); });
        },
        kLimit))
        << c.terminalType << ": " << caller->screen().RowText(0);
    EXPECT_NE(caller->screen().RowText(22).find("Use ↑ and ↓ to Move"), std::string::npos)
        << c.terminalType << ": " << caller->screen().RowText(22);
    EXPECT_EQ(caller->data().find("\xE2\x86\x91"), std::string::npos) << "no UTF-8 arrow";
    EXPECT_NE(FileText(log).find(": came, cp437"), std::string::npos) << FileText(log);
  }
}

TEST(TelnetCharset, AnApplicationTypedInUtf8MakesTheSameReportAsInCodePage437) {
  // "Poésie": é is 82h in code page 437, U+00E9 (C3h A9h) typed in a UTF-8
  // terminal. The field takes it no more than the PC's did; neither byte of
  // its UTF-8 may become a key of its own.
  const headless::Timeline keys = LitApplication("JQ", "Po\x82sie");
  const auto reference = headless::Run(keys, RunProgram);
  ASSERT_EQ(reference.files.size(), 1u);
  ASSERT_NE(reference.files.begin()->second.find("Posie\r\n"), std::string::npos);
  for (const auto& [terminalType, bytes] :
       {std::pair<std::string, std::string>{"xterm-256color", InUtf8(BbsBytes(keys))},
        std::pair<std::string, std::string>{"ANSI", BbsBytes(keys)}}) {
    headless::ScratchDirectory scratch;
    TelnetService service(KESTRION_BINARY, scratch.path());
    const auto caller = Call(service, terminalType);
    ASSERT_TRUE(caller->SendRaw(TelnetData(bytes)));
    EXPECT_TRUE(caller->WaitUntil([](const TelnetCaller& c) { return c.ended(); }, kLimit));
    std::map<std::string, std::string> reports;
    for (const auto& folder : fs::directory_iterator(scratch.path())) {
      for (const auto& file : fs::directory_iterator(folder.path())) {
        reports[file.path().filename().string()] = FileBytes(file.path());
      }
    }
    EXPECT_EQ(reports, reference.files) << terminalType;
  }
}

}  // namespace
}  // namespace door::testing
