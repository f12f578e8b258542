// The kestrion program as a BBS door: given a DOOR32.SYS with the handle of
// one end of a socketpair, or a DOOR.SYS with the caller on standard input
// and output, as boards run doors. What the caller's client is sent is read
// back through a model of a BBS client; reports are held to the headless
// machine's.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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
#include "platform/door/testing/shown_rows.h"
#include "platform/headless/run.h"
#include "platform/headless/scratch_directory.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/testing/pty_session.h"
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
       const std::string& dropName = "DOOR32.SYS", const std::vector<std::string>& more = {},
       int socketBuffer = 0)
      : dropFile(scratch.path() / dropName), reports(scratch.path() / "reports") {
    fs::create_directory(reports);
    PutFile(dropFile, DropFileText(dropLines));
    std::vector<std::string> arguments = {"--door", dropFile.string(), "--reports",
                                          reports.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    session.emplace(DoorSession::Options{KESTRION_BINARY, arguments, line, -1, socketBuffer});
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
  const char* caller;  // as the board's log names it
};

const std::vector<LineCase> kLines = {
    {"Door32OnASocket", Door32("2", std::to_string(kSocketHandle)), DoorSession::Line::Socket,
     "DOOR32.SYS", "node 3, user record 42"},
    {"DoorSysOnStandardStreams", DoorSys(), DoorSession::Line::StandardStreams, "DOOR.SYS",
     "node 1, user record 42"},
};

class DoorLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DoorLine, ShowsTheMenuInCodePage437) {
  Door door(GetParam().dropLines, GetParam().line, GetParam().dropName);
  const auto rows = MenuRows(terminal::Charset::Cp437);
  const auto matches = [&](const TerminalModel& screen) {
    return ShowsRows(rows, [&](int row) { return screen.RowText(row); });
  };
  ASSERT_TRUE(door.session->WaitUntil(matches, kLimit)) << door.session->errors();
  EXPECT_EQ(door.session->screen().faults(), std::vector<std::string>{});
  const std::string& sent = door.session->received();
  for (const std::string unwanted : {"\x1b[?1049", "\x1b[c", "\x1b[6n", "$p", "\x1b[?2026"})
    EXPECT_EQ(sent.find(unwanted), std::string::npos) << "no alternate screen and no queries";
  // The screen's black is the client's only where it is sent as black: a
  // light client's defaults are dark on white.
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      const TerminalModel::Cell& cell = door.session->screen().At(column, row);
      ASSERT_NE(cell.background, "") << column << "," << row << ": the client's default";
      if (cell.glyph != " ") {
        ASSERT_NE(cell.foreground, "") << column << "," << row;
      }
    }
  }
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
  const std::string caller = GetParam().caller;
  EXPECT_EQ(door.session->errors(), "kestrion: " + caller + ": came, cp437\nkestrion: " + caller +
                                        ": left by Exit (status 1), report " +
                                        (door.Folder() / reference.files.begin()->first).string() +
                                        "\n")
      << "one line to the board's log as the caller comes, one as it goes";
}

// What the caller is left after Ctrl-C is what DOS leaves: "^C" at the top
// of a cleared screen, the program's picture gone.
TEST_P(DoorLine, ACtrlBreakLeavesTheCaretCOnAClearedScreen) {
  Door door(GetParam().dropLines, GetParam().line, GetParam().dropName);
  const auto rows = MenuRows(terminal::Charset::Cp437);
  ASSERT_TRUE(door.session->WaitUntil(
      [&](const TerminalModel& screen) {
        return ShowsRows(rows, [&](int row) { return screen.RowText(row); });
      },
      kLimit));
  ASSERT_TRUE(door.session->Type("\x03"));
  EXPECT_EQ(door.session->WaitForExit(kLimit), 255) << door.session->errors();
  EXPECT_EQ(door.session->screen().RowText(0), "^C");
  for (int row = 1; row < pc::kRows; ++row) {
    EXPECT_EQ(door.session->screen().RowText(row), "") << row;
  }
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
    EXPECT_FALSE(fs::exists(door.Folder())) << "a folder is made only for a report";
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, DoorHangUp, ::testing::ValuesIn(kHangUps),
                         [](const ::testing::TestParamInfo<HangUpCase>& param) {
                           return param.param.name;
                         });

// The board ends the door, or the line hangs up, while the caller's client
// takes nothing: the door goes at once all the same.
TEST(DoorHangUpUnread, ASignalEndsTheDoorWithinASecondWhateverTheCallerReads) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    Door door(Door32("2", std::to_string(kSocketHandle)), DoorSession::Line::Socket, "DOOR32.SYS",
              {}, 4096);
    // Long enough for the first screens to fill what the socket holds.
    EXPECT_EQ(door.session->WaitForExit(milliseconds(1'500), false), std::nullopt);
    kill(door.session->pid(), signal);
    EXPECT_EQ(door.session->WaitForExit(kHangUpLimit, false), 3) << signal;
  }
}

// A telnet caller with no time limit and no idle limit whose client takes
// nothing for two minutes is a lost carrier: nothing holds the node for ever.
TEST(DoorUndrained, AClientThatTakesNothingForTwoMinutesIsALostCarrier) {
  headless::ScratchDirectory scratch;
  int connection[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, connection), 0);
  const int small = 4096;
  for (const int end : connection) {
    setsockopt(end, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(end, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  }
  const auto start = std::chrono::steady_clock::now();
  DoorSession session({KESTRION_BINARY,
                       {"--telnet", "--idle", "0", "--reports", scratch.path().string()},
                       DoorSession::Line::Socket,
                       connection[1]});
  close(connection[1]);
  EXPECT_EQ(session.WaitForExit(milliseconds(110'000), false), std::nullopt)
      << "not before two minutes";
  EXPECT_EQ(session.WaitForExit(milliseconds(15'000), false), 3);
  EXPECT_LE(std::chrono::steady_clock::now() - start, milliseconds(125'000));
  EXPECT_NE(session.errors().find("left with status 3 (carrier lost), no report"),
            std::string::npos)
      << session.errors();
  close(connection[0]);
}

// A caller whose client takes nothing more: the door neither waits on it
// nor keeps it past its time.
TEST(DoorTime, ACallerWhoNeverReadsIsLetGoWhenTheTimeIsUp) {
  const auto start = std::chrono::steady_clock::now();
  // One minute left, on a socket of small buffers the first screen fills.
  Door door(Door32("2", std::to_string(kSocketHandle), "1"), DoorSession::Line::Socket,
            "DOOR32.SYS", {}, 4096);
  EXPECT_EQ(door.session->WaitForExit(milliseconds(62'000), false), 4);
  EXPECT_LE(std::chrono::steady_clock::now() - start, milliseconds(62'000));
}

TEST(DoorTime, MoreMinutesThanTheClockCountsAreNoLimit) {
  // Minutes seen to end a door at once and after 19 seconds.
  for (const std::string minutes : {"307445734", "922337204", "999999999"}) {
    Door door(Door32("2", std::to_string(kSocketHandle), minutes), DoorSession::Line::Socket);
    ASSERT_TRUE(door.session->WaitUntil(
        [](const TerminalModel& screen) { return StartsAs(screen, mainmenu); }, kLimit))
        << minutes;
    EXPECT_EQ(door.session->WaitForExit(milliseconds(2'000)), std::nullopt) << minutes;
    ASSERT_TRUE(door.session->Type("\x03"));
    EXPECT_EQ(door.session->WaitForExit(kLimit), 255) << minutes;
    EXPECT_EQ(door.session->received().find("Your time on the board is up."), std::string::npos);
  }
}

// Idle: warned on the bottom row, then let go; a key after the warning
// keeps the caller and puts the screen back.
TEST(DoorIdle, WarnsThenEndsWithStatus5) {
  Door door(Door32("2", std::to_string(kSocketHandle)), DoorSession::Line::Socket, "DOOR32.SYS",
            {"--idle", "6"});
  const auto warned = [](const TerminalModel& screen) {
    return screen.RowText(24).find(
               "Still there? Press a key within 3 seconds, or the door "
               "closes.") != std::string::npos;
  };
  ASSERT_TRUE(door.session->WaitUntil(warned, kLimit)) << door.session->screen().RowText(24);
  EXPECT_EQ(door.session->WaitForExit(kLimit), 5);
  EXPECT_NE(door.session->received().find("You have been idle too long."), std::string::npos);
  EXPECT_TRUE(door.session->received().ends_with("\x1b[0m\x1b[?7h\x1b[?25h"))
      << "the client's colours, autowrap and cursor given back";
  EXPECT_FALSE(fs::exists(door.Folder()));
  EXPECT_NE(door.session->errors().find("left with status 5 (idle too long), no report"),
            std::string::npos)
      << door.session->errors();
}

TEST(DoorIdle, AKeyAfterTheWarningKeepsTheCaller) {
  Door door(Door32("2", std::to_string(kSocketHandle)), DoorSession::Line::Socket, "DOOR32.SYS",
            {"--idle", "6"});
  const auto rows = MenuRows(terminal::Charset::Cp437);
  ASSERT_TRUE(rows[24]) << "the menu's bottom row stands still";
  const auto warned = [](const TerminalModel& screen) {
    return screen.RowText(24).starts_with("         Still there?");
  };
  ASSERT_TRUE(door.session->WaitUntil(warned, kLimit)) << door.session->screen().RowText(24);
  // Down and up again: the menu as it was.
  ASSERT_TRUE(door.session->Type("\x1b[B\x1b[A"));
  EXPECT_TRUE(door.session->WaitUntil(
      [&](const TerminalModel& screen) { return screen.RowText(24) == *rows[24]; }, kLimit))
      << door.session->screen().RowText(24);
  // The limit counts from the key: not over before it has passed again.
  EXPECT_EQ(door.session->WaitForExit(milliseconds(2'000)), std::nullopt);
  EXPECT_EQ(door.session->WaitForExit(kLimit), 5);
}

// A board's local caller, at the board's own terminal: the door takes it
// in raw mode as the terminal face does, and gives it back however it ends.
TEST(DoorLocal, TakesTheTerminalRawAndGivesItBack) {
  struct Case {
    const char* name;
    std::string seconds;  // left on the board
    std::string typed;    // once the menu is up
    int status;
  };
  // Ctrl-Z is a caller's key, never a stop of the board's door.
  for (const Case& c : {Case{"Ctrl-C", "1800", "\x03", 255}, Case{"time up", "4", "", 4},
                        Case{"Ctrl-Z then Ctrl-C", "1800", "\x1a\x03", 255}}) {
    headless::ScratchDirectory scratch;
    const fs::path dropFile = scratch.path() / "DOOR.SYS";
    PutFile(dropFile, DropFileText(DoorSys(c.seconds)));
    terminal::PtySession::Options options;
    options.program = KESTRION_BINARY;
    options.arguments = {"--door", dropFile.string(), "--reports", scratch.path().string(),
                         "--charset=utf8"};
    terminal::PtySession session(options);
    const auto rows = MenuRows(terminal::Charset::Utf8);
    ASSERT_TRUE(session.WaitUntil(
        [&](const TerminalModel& screen) {
          return ShowsRows(rows, [&](int row) { return screen.RowText(row); });
        },
        kLimit))
        << c.name << ": " << session.screen().RowText(0);
    const termios taken = session.Modes();
    EXPECT_EQ(taken.c_lflag & (ICANON | ECHO | ISIG), 0u) << c.name << ": raw";
    EXPECT_FALSE(session.screen().autowrap()) << c.name;
    session.Type(c.typed);
    const std::optional<int> end = session.WaitForEnd(kLimit);
    ASSERT_TRUE(end && WIFEXITED(*end)) << c.name;
    EXPECT_EQ(WEXITSTATUS(*end), c.status) << c.name;
    EXPECT_TRUE(terminal::SameModes(session.Modes(), session.ModesAtStart())) << c.name;
    EXPECT_TRUE(session.screen().autowrap()) << c.name;
    EXPECT_TRUE(session.screen().cursorVisible()) << c.name;
    EXPECT_TRUE(session.screen().attributesReset()) << c.name;
  }
}

// A local caller with no --charset gets what its terminal's locale names:
// the first screen's art (an upper half block) sent as UTF-8 or as code
// page 437.
TEST(DoorLocal, TakesTheCharsetFromTheLocale) {
  struct Case {
    std::vector<std::string> environment;
    std::string halfBlock;
  };
  for (const Case& c : {Case{{"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8"}, "\u2580"},
                        Case{{"LC_ALL=", "LC_CTYPE=en_US.UTF-8", "LANG=C"}, "\u2580"},
                        Case{{"LC_ALL=C", "LANG=C.UTF-8"}, "\xDF"}}) {
    headless::ScratchDirectory scratch;
    const fs::path dropFile = scratch.path() / "DOOR.SYS";
    PutFile(dropFile, DropFileText(DoorSys("1800")));
    terminal::PtySession::Options options;
    options.program = KESTRION_BINARY;
    options.arguments = {"--door", dropFile.string(), "--reports", scratch.path().string()};
    options.environment = c.environment;
    terminal::PtySession session(options);
    const std::string named = c.environment[0] + " " + c.environment[1];
    EXPECT_TRUE(session.WaitUntil(
        [&](const TerminalModel&) {
          return session.output().find("\u2580") != std::string::npos ||
                 session.output().find('\xDF') != std::string::npos;
        },
        kLimit))
        << named;
    EXPECT_NE(session.output().find(c.halfBlock), std::string::npos) << named;
    const std::string other = c.halfBlock == "\xDF" ? "\u2580" : "\xDF";
    EXPECT_EQ(session.output().find(other), std::string::npos) << named;
    session.Type("\x03");
    EXPECT_TRUE(session.WaitForEnd(kLimit)) << named;
  }
}

TEST(DoorTime, EndsWhenTheCallersTimeIsUpWithNoReport) {
  Door door(DoorSys("3"), DoorSession::Line::StandardStreams, "DOOR.SYS");
  // The form typed through but for its last answer.
  const std::string almost = kLitKeys.substr(0, kLitKeys.find("Yes"));
  ASSERT_TRUE(door.session->Type(almost));
  EXPECT_EQ(door.session->WaitForExit(kLimit), 4);
  EXPECT_NE(door.session->received().find("Your time on the board is up."), std::string::npos);
  EXPECT_TRUE(door.session->received().ends_with("\x1b[0m\x1b[?7h\x1b[?25h"))
      << "the client's colours, autowrap and cursor given back";
  EXPECT_EQ(FilesIn(door.Folder()).size(), 0u);
}

// Bad setup: one line on standard error, status 2, and nothing sent to the
// caller on either line.
// A descriptor closed here, and so in the door, which inherits only what is
// open: whatever the shell that ran the tests holds. High, so that nothing
// the door opens before it looks takes it.
int ClosedDescriptor() {
  int fd = 64;
  while (fcntl(fd, F_GETFD) != -1) ++fd;
  return fd;
}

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
  std::vector<std::string> longName = Door32("2", std::to_string(kSocketHandle));
  longName[5] = std::string(1 << 20, 'J');
  const std::string closed = std::to_string(ClosedDescriptor());
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "cannot read the drop file"},
      {"empty", std::vector<std::string>{}, "empty"},
      {"DOOR32.SYS short", shortDoor32, "10 lines"},
      {"DOOR.SYS short", DoorSys("1800", 30), "30 lines"},
      {"handle not open", Door32("2", closed), "the comm handle " + closed + " is not open"},
      {"handle not a socket", Door32("2", "0"), "the comm handle 0 is not a socket"},
      {"handle a word", Door32("2", "five"), "comm handle"},
      {"record a path", badRecord, "user record"},
      {"minutes a word", Door32("2", std::to_string(kSocketHandle), "lots"), "minutes left"},
      {"a name of a mebibyte", longName, "line 6 of DOOR32.SYS is too long"},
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

// One line of the board's log, status 2 and nothing sent.
void ExpectRefused(DoorSession& session, const std::string& reason, const std::string& name) {
  EXPECT_EQ(session.WaitForExit(kLimit), 2) << name;
  EXPECT_EQ(session.received(), "") << name;
  EXPECT_TRUE(session.errors().ends_with("\n")) << name << ": " << session.errors();
  EXPECT_EQ(session.errors().find('\n'), session.errors().size() - 1) << name << ": one line";
  EXPECT_NE(session.errors().find(reason), std::string::npos) << name << ": " << session.errors();
}

// A socket that is no caller's connection, as a board or inetd set up wrong
// may hand one over: listening, never connected, or for datagrams.
int WrongSocket(const std::string& kind) {
  const int fd = socket(AF_INET, (kind == "UDP" ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
  if (kind == "listening") {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 1);
  }
  return fd;
}

TEST(DoorSetup, ALineThatIsNoConnectionIsRefused) {
  const std::pair<const char*, const char*> kinds[] = {{"listening", "is a listening socket"},
                                                       {"unconnected", "is not connected"},
                                                       {"UDP", "is not a stream socket"}};
  for (const auto& [kind, reason] : kinds) {
    for (const bool telnet : {false, true}) {
      headless::ScratchDirectory scratch;
      const fs::path dropFile = scratch.path() / "DOOR32.SYS";
      PutFile(dropFile, DropFileText(Door32("2", std::to_string(kSocketHandle))));
      const int wrong = WrongSocket(kind);
      ASSERT_GE(wrong, 0);
      std::vector<std::string> arguments = {"--reports", scratch.path().string()};
      if (telnet) {
        arguments.insert(arguments.begin(), "--telnet");
      } else {
        arguments.insert(arguments.begin(), {"--door", dropFile.string()});
      }
      DoorSession session({KESTRION_BINARY, arguments, DoorSession::Line::Socket, wrong});
      close(wrong);
      ExpectRefused(session, reason, std::string(kind) + (telnet ? " --telnet" : " --door"));
    }
  }
}

// `folder` as no one may write in, root included, for as long as it lives.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
    if (geteuid() != 0) {
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
      return;
    }
    // Root writes whatever the mode: a read-only mount of the folder on itself.
    mounted_ = mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted_) {
      mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    fs::permissions(folder_, fs::perms::owner_all);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool readOnly() const { return access(folder_.c_str(), W_OK) != 0; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST(DoorSetup, AFolderTheDoorCannotWriteInIsRefusedAtOnce) {
  for (const bool callersOwn : {true, false}) {
    headless::ScratchDirectory scratch;
    const fs::path dropFile = scratch.path() / "DOOR32.SYS";
    const fs::path reports = scratch.path() / "reports";
    fs::create_directories(callersOwn ? reports / "42" : reports);
    PutFile(dropFile, DropFileText(Door32("2", std::to_string(kSocketHandle))));
    const ReadOnlyFolder readOnly(callersOwn ? reports / "42" : reports);
    ASSERT_TRUE(readOnly.readOnly()) << "this machine allows no read-only mount";
    DoorSession session({KESTRION_BINARY,
                         {"--door", dropFile.string(), "--reports", reports.string()},
                         DoorSession::Line::Socket});
    ExpectRefused(
        session,
        callersOwn ? "cannot write in the caller's folder" : "cannot write in the reports folder",
        callersOwn ? "the caller's folder" : "the reports folder");
    if (!callersOwn) {
      int connection[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, connection), 0);
      DoorSession telnet({KESTRION_BINARY,
                          {"--telnet", "--reports", reports.string()},
                          DoorSession::Line::Socket,
                          connection[1]});
      close(connection[1]);
      ExpectRefused(telnet, "cannot write in the reports folder", "--telnet");
      close(connection[0]);
    }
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
    EXPECT_NE(session.errors().find(link ? "42 is a link, not a folder" : "42 is not a folder"),
              std::string::npos)
        << session.errors();
  }
}

}  // namespace
}  // namespace door::testing
