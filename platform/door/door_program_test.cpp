// The kestrion program as a BBS door: given a DOOR32.SYS with the handle of
// one end of a socketpair, or a DOOR.SYS with the caller on standard input
// and output, as boards run doors. What the caller's client is sent is read
// back through a model of a BBS client; reports are held to the headless
// machine's.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/caller_defaults.h"
#include "output/testing/file_bytes.h"
#include "platform/door/testing/bbs_keys.h"
#include "platform/door/testing/door_session.h"
#include "platform/door/testing/lit_application.h"
#include "platform/headless/run.h"
#include "platform/headless/scratch_directory.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/terminal_screen.h"
#include "resources/screens.h"
#include "shell/program.h"

namespace door::testing {
namespace {

using std::chrono::milliseconds;
using terminal::TerminalModel;
namespace fs = std::filesystem;

constexpr milliseconds kLimit{60'000};
// A caller who hangs up is let go within this.
constexpr milliseconds kHangUpLimit{1'000};

const std::string kRealName = "Jane Q. Public";
const std::string kHandle = "Pixel Witch";

std::vector<std::string> Door32(const std::string& comm, const std::string& handle,
                                const std::string& minutes = "30") {
  return {comm, handle, "38400", "Test BBS", "42", kRealName, kHandle, "30", minutes, "1", "3"};
}

// The 52-line DOOR.SYS of the caller, or its first `count` lines.
std::vector<std::string> DoorSys(const std::string& seconds = "1800", std::size_t count = 52) {
  std::vector<std::string> lines(52, "");
  lines[0] = "COM0:";
  lines[3] = "1";
  lines[9] = kRealName;
  lines[17] = seconds;
  lines[18] = "30";
  lines[19] = "GR";
  lines[20] = "25";
  lines[25] = "42";
  lines[35] = kHandle;
  lines.resize(count);
  return lines;
}

// A door with its drop file and reports folder in a scratch folder.
struct Door {
  Door(const std::vector<std::string>& dropLines, DoorSession::Line line,
       const std::string& dropName = "DOOR32.SYS")
      : dropFile(scratch.path() / dropName), reports(scratch.path() / "reports") {
    fs::create_directory(reports);
    PutFile(dropFile, DropFileText(dropLines));
    session.emplace(DoorSession::Options{
        KESTRION_BINARY, {"--door", dropFile.string(), "--reports", reports.string()}, line});
  }
  fs::path Folder() const { return reports / "42"; }

  headless::ScratchDirectory scratch;
  fs::path dropFile, reports;
  std::optional<DoorSession> session;
};

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = FileBytes(entry.path());
  return files;
}

// The program on the headless machine, offered the caller's name and handle.
headless::Result Headless(const headless::Timeline& keys, std::uint64_t idleLimitMs = 5'000) {
  return headless::Run(keys,
                       [] {
                         OfferCallerDefaults(kRealName, kHandle);
                         RunProgram();
                       },
                       {.idleLimitMs = idleLimitMs});
}

// The rows of `frame` as a BBS client shows them.
std::vector<std::string> ShownRows(const pc::Frame& frame) {
  const terminal::TerminalScreen screen =
      terminal::RenderFrame(frame, terminal::ColourMode::Colours16);
  std::vector<std::string> rows;
  for (int row = 0; row < pc::kRows; ++row) {
    std::string text;
    for (int column = 0; column < pc::kColumns; ++column) {
      const auto code = screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)].code;
      text += terminal::GlyphUtf8(static_cast<std::uint8_t>(terminal::GlyphCp437(code)));
    }
    while (text.ends_with(' ')) text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

// The first row of `image` as a BBS client shows it: a glyph in its own
// background colour is a blank.
std::string FirstRow(const ScreenImage& image) {
  std::string text;
  for (int column = 0; column < pc::kColumns; ++column) {
    const std::uint8_t code = image[static_cast<std::size_t>(2 * column)];
    const std::uint8_t attribute = image[static_cast<std::size_t>(2 * column + 1)];
    const bool hidden = (attribute & 15) == (attribute >> 4 & 7);
    text += terminal::GlyphUtf8(hidden ? std::uint8_t{' '}
                                       : static_cast<std::uint8_t>(terminal::GlyphCp437(code)));
  }
  while (text.ends_with(' ')) text.pop_back();
  return text;
}

bool StartsAs(const TerminalModel& screen, const ScreenImage& image) {
  return screen.RowText(0) == FirstRow(image);
}

struct LineCase {
  const char* name;
  std::vector<std::string> dropLines;
  DoorSession::Line line;
  const char* dropName;
};

const std::vector<LineCase> kLines = {
    {"Door32OnASocket", Door32("2", std::to_string(kSocketHandle)), DoorSession::Line::Socket,
     "DOOR32.SYS"},
    {"DoorSysOnStandardStreams", DoorSys(), DoorSession::Line::StandardStreams, "DOOR.SYS"},
};

class DoorLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DoorLine, ShowsTheMenuInCodePage437) {
  Door door(GetParam().dropLines, GetParam().line, GetParam().dropName);
  // Rows the menu animates (the highlighted entry) differ between moments.
  const auto early = Headless({}, 2'000), late = Headless({}, 2'500);
  const std::vector<std::string> want = ShownRows(early.screen);
  const std::vector<std::string> later = ShownRows(late.screen);
  const auto matches = [&](const TerminalModel& screen) {
    for (int row = 0; row < pc::kRows; ++row) {
      const auto r = static_cast<std::size_t>(row);
      if (want[r] == later[r] && screen.RowText(row) != want[r]) return false;
    }
    return true;
  };
  ASSERT_TRUE(door.session->WaitUntil(matches, kLimit)) << door.session->errors();
  EXPECT_EQ(door.session->screen().faults(), std::vector<std::string>{});
  const std::string& sent = door.session->received();
  for (const std::string unwanted : {"\x1b[?1049", "\x1b[c", "\x1b[6n", "$p", "\x1b[?2026"})
    EXPECT_EQ(sent.find(unwanted), std::string::npos) << "no alternate screen and no queries";
}

TEST_P(DoorLine, LitApplicationTypedWithBbsKeysWritesTheHeadlessReport) {
  Door door(GetParam().dropLines, GetParam().line, GetParam().dropName);
  const headless::Timeline keys = LitApplication("JQ");
  const auto reference = Headless(keys);
  ASSERT_EQ(reference.status, 1);
  ASSERT_EQ(reference.files.size(), 1u);
  ASSERT_TRUE(door.session->Type(BbsBytes(keys)));
  EXPECT_EQ(door.session->WaitForExit(kLimit), 1) << door.session->errors();
  EXPECT_EQ(FilesIn(door.Folder()), reference.files) << "the report in the caller's folder";
  EXPECT_EQ(std::distance(fs::directory_iterator(door.reports), fs::directory_iterator()), 1)
      << "nothing beside the caller's folder";
  EXPECT_EQ(door.session->screen().faults(), std::vector<std::string>{});
  EXPECT_NE(door.session->screen().RowText(0).find("kESTRiON Application System"),
            std::string::npos)
      << "the credit is left on the caller's screen";
  EXPECT_EQ(door.session->errors(), "");
}

TEST_P(DoorLine, OffersTheCallersNameAndHandle) {
  Door door(GetParam().dropLines, GetParam().line, GetParam().dropName);
  ASSERT_TRUE(door.session->Type("\x1b[B\x1b[B\x1b[B\r\rJQ\r"));
  const auto shows = [](int row, const std::string& text) {
    return [row, text](const TerminalModel& screen) {
      return screen.RowText(row).find(text) != std::string::npos;
    };
  };
  EXPECT_TRUE(door.session->WaitUntil(shows(2, kRealName), kLimit));
  EXPECT_TRUE(door.session->WaitUntil(shows(3, kHandle), kLimit));
}

INSTANTIATE_TEST_SUITE_P(Boards, DoorLine, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& param) {
                           return param.param.name;
                         });

// Where the caller hangs up, and how.
struct HangUpCase {
  const char* name;
  std::string typed;           // from the start
  const ScreenImage* waitFor;  // the screen to wait for, if any
  bool reportWritten;
  bool bySignal;  // SIGHUP from the board, else the line closes
};

const std::string kLitKeys = BbsBytes(LitApplication("JQ"));
// Up to the closing screen: every key before the one that leaves it.
const std::string kToTheFinish = kLitKeys.substr(0, kLitKeys.find(' ', kLitKeys.find("Yes")));

const std::vector<HangUpCase> kHangUps = {
    {"InAField", "\x1b[B\x1b[B\x1b[B\rJan", &LitData, false, false},
    {"InAFieldBySignal", "\x1b[B\x1b[B\x1b[B\rJan", &LitData, false, true},
    {"InAFade", "\x1b[B\x1b[B\x1b[B\r", nullptr, false, false},
    {"OnTheFinishScreen", kToTheFinish, &FNSHDATA, true, false},
    {"OnTheFinishScreenBySignal", kToTheFinish, &FNSHDATA, true, true},
};

class DoorHangUp : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(DoorHangUp, EndsAtOnceWithNoPartialReport) {
  const HangUpCase& c = GetParam();
  Door door(Door32("2", std::to_string(kSocketHandle)), DoorSession::Line::Socket);
  // At the menu first, so that the fade is the one the Enter starts.
  ASSERT_TRUE(door.session->WaitUntil(
      [](const TerminalModel& screen) { return StartsAs(screen, mainmenu); }, kLimit));
  ASSERT_TRUE(door.session->Type(c.typed));
  if (c.waitFor != nullptr) {
    const ScreenImage& image = *c.waitFor;
    ASSERT_TRUE(door.session->WaitUntil(
        [&](const TerminalModel& screen) { return StartsAs(screen, image); }, kLimit));
  }
  if (c.bySignal) {
    kill(door.session->pid(), SIGHUP);
  } else {
    door.session->HangUp();
  }
  EXPECT_EQ(door.session->WaitForExit(kHangUpLimit), 3);
  const auto files = FilesIn(door.Folder());
  if (c.reportWritten) {
    headless::Timeline keys = LitApplication("JQ");
    EXPECT_EQ(files, Headless(keys).files) << "the report written before, whole";
  } else {
    EXPECT_EQ(files.size(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, DoorHangUp, ::testing::ValuesIn(kHangUps),
                         [](const ::testing::TestParamInfo<HangUpCase>& param) {
                           return param.param.name;
                         });

TEST(DoorTime, EndsWhenTheCallersTimeIsUpWithNoReport) {
  Door door(DoorSys("3"), DoorSession::Line::StandardStreams, "DOOR.SYS");
  // The form typed through but for its last answer.
  const std::string almost = kLitKeys.substr(0, kLitKeys.find("Yes"));
  ASSERT_TRUE(door.session->Type(almost));
  EXPECT_EQ(door.session->WaitForExit(kLimit), 4);
  EXPECT_NE(door.session->received().find("Your time on the board is up."), std::string::npos);
  EXPECT_EQ(FilesIn(door.Folder()).size(), 0u);
}

// Bad setup: one line on standard error, status 2, and nothing sent to the
// caller on either line.
TEST(DoorSetup, BadDropFilesAreRefusedWithNothingSent) {
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> dropLines;  // none: no drop file
    std::string reason;                                 // a part of the message
  };
  std::vector<std::string> shortDoor32 = Door32("2", std::to_string(kSocketHandle));
  shortDoor32.pop_back();
  std::vector<std::string> badRecord = Door32("2", std::to_string(kSocketHandle));
  badRecord[4] = "../../etc";
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "cannot read the drop file"},
      {"empty", std::vector<std::string>{}, "empty"},
      {"DOOR32.SYS short", shortDoor32, "10 lines"},
      {"DOOR.SYS short", DoorSys("1800", 30), "30 lines"},
      {"handle not open", Door32("2", "9"), "not an open socket"},
      {"handle not a socket", Door32("2", "0"), "not an open socket"},
      {"handle a word", Door32("2", "five"), "comm handle"},
      {"record a path", badRecord, "user record"},
      {"minutes a word", Door32("2", std::to_string(kSocketHandle), "lots"), "minutes left"},
  };
  for (const Case& c : cases) {
    headless::ScratchDirectory scratch;
    const fs::path dropFile = scratch.path() / "DOOR32.SYS";
    if (c.dropLines) PutFile(dropFile, DropFileText(*c.dropLines));
    DoorSession session({KESTRION_BINARY,
                         {"--door", dropFile.string(), "--reports", scratch.path().string()},
                         DoorSession::Line::Socket});
    EXPECT_EQ(session.WaitForExit(kLimit), 2) << c.name;
    EXPECT_EQ(session.received(), "") << c.name;
    EXPECT_TRUE(session.errors().ends_with("\n")) << c.name;
    EXPECT_EQ(session.errors().find('\n'), session.errors().size() - 1) << c.name << ": one line";
    EXPECT_NE(session.errors().find(c.reason), std::string::npos)
        << c.name << ": " << session.errors();
  }
}

TEST(DoorSetup, ACallersFolderThatIsNoFolderIsRefused) {
  for (const bool link : {false, true}) {
    headless::ScratchDirectory scratch;
    const fs::path dropFile = scratch.path() / "DOOR32.SYS";
    PutFile(dropFile, DropFileText(Door32("2", std::to_string(kSocketHandle))));
    if (link) {
      fs::create_directory(scratch.path() / "elsewhere");
      fs::create_directory_symlink(scratch.path() / "elsewhere", scratch.path() / "42");
    } else {
      PutFile(scratch.path() / "42", "not a folder");
    }
    DoorSession session({KESTRION_BINARY,
                         {"--door", dropFile.string(), "--reports", scratch.path().string()},
                         DoorSession::Line::Socket});
    EXPECT_EQ(session.WaitForExit(kLimit), 2) << link;
    EXPECT_EQ(session.received(), "");
    EXPECT_NE(session.errors().find("is not a folder"), std::string::npos) << session.errors();
  }
}

}  // namespace
}  // namespace door::testing
