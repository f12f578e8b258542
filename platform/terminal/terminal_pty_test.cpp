// The kestrion program in its terminal face, run under a real
// pseudo-terminal: typed at as a person types, stopped, signalled and
// resized from outside. The same keys run on the headless machine give the
// report and the screens to expect.

#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/run.h"
#include "platform/headless/timeline.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/testing/pty_checks.h"
#include "platform/terminal/testing/pty_session.h"
#include "shell/program.h"

namespace terminal {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kProgramLimit{60'000};

// One key as the terminal sends it, the same key for the headless machine
// (none for bytes that are no key), and the pause before the next.
struct Stroke {
  std::string bytes;
  std::function<void(headless::Timeline&)> key;
  int pauseMs = 10;
  // Typed only once the program has read every byte before it: bytes read
  // together from the terminal's buffer cannot tell an Escape before a key
  // from Alt held with it.
  bool alone = false;
};

Stroke Text(const std::string& text) {
  return {text, [text](headless::Timeline& t) { t.Text(text); }};
}
Stroke Enter() {
  return {"\r", [](headless::Timeline& t) { t.Enter(); }};
}
Stroke Backspace() {
  return {"\x7f", [](headless::Timeline& t) { t.Backspace(); }};
}
Stroke Up() {
  return {"\x1b[A", [](headless::Timeline& t) { t.Up(); }};
}
Stroke Down(const char* bytes = "\x1b[B") {
  return {bytes, [](headless::Timeline& t) { t.Down(); }};
}
Stroke Left() {
  return {"\x1bOD", [](headless::Timeline& t) { t.Left(); }};
}
Stroke Right() {
  return {"\x1b[C", [](headless::Timeline& t) { t.Right(); }};
}
Stroke Delete() {
  return {"\x1b[3~", [](headless::Timeline& t) { t.Delete(); }};
}
Stroke Insert() {
  return {"\x1b[2~", [](headless::Timeline& t) { t.Insert(); }};
}
// A lone Escape: nothing follows within the terminal's wait.
Stroke Escape() {
  return {"\x1b", [](headless::Timeline& t) { t.Escape(); }, 200, true};
}
// Bytes that are no key: unknown sequences, and sequences broken off.
Stroke Noise(const std::string& bytes, int pauseMs = 10) {
  return {bytes, nullptr, pauseMs};
}

// A Music application from the menu to Exit: arrows as CSI and SS3
// sequences, Backspace as 7Fh, edits with the cursor keys.
std::vector<Stroke> MusicApplication(const std::vector<Stroke>& inRealName = {}) {
  std::vector<Stroke> s = {Down(), Down("\x1bOB"), Enter()};
  s.insert(s.end(), {Text("Jhon"), Backspace(), Backspace(), Backspace()});
  s.insert(s.end(), inRealName.begin(), inRealName.end());
  s.insert(s.end(), {Text("ohn Doe"), Enter(), Text("XY"), Enter()});
  s.insert(s.end(), {Text("Tracker Jo"), Left(), Left(), Insert(), Text("-"), Enter()});
  s.insert(s.end(), {Text("12 Main Street"), Enter(), Text("Springfield/USA"), Enter()});
  s.insert(s.end(),
           {Text("555-0100"), Enter(), Text("555-0199"), Enter(), Text("1970/54"), Enter()});
  s.insert(s.end(), {Text("Ann, Bob"), Enter(), Text("Cid"), Enter()});
  s.insert(s.end(), {Text("The Board"), Enter(), Text("Other Board"), Enter()});
  s.insert(s.end(), {Text("Nope"), Left(), Left(), Delete(), Right(), Enter(), Escape()});
  s.insert(s.end(), {Text("3 years"), Enter(), Text("5 years"), Enter()});
  s.insert(s.end(), {Text("FT2, IT"), Enter(), Text("4"), Enter()});
  // The continue prompt, then back on the menu from Music up to Exit.
  s.insert(s.end(), {Enter(), Up(), Up(), Up(), Enter()});
  return s;
}

headless::Timeline TimelineOf(const std::vector<Stroke>& strokes) {
  headless::Timeline timeline;
  for (const Stroke& stroke : strokes) {
    if (stroke.key) stroke.key(timeline);
  }
  return timeline;
}

// The row of a machine screen as a terminal shows its text.
std::string RowUtf8(const pc::Frame& frame, int row) {
  std::string text;
  for (const char c : headless::RowText(frame, row))
    text += GlyphUtf8(static_cast<std::uint8_t>(c));
  while (text.ends_with(' ')) text.pop_back();
  return text;
}

bool ShowsMenu(const TerminalModel& screen) {
  if (!screen.alternateScreen()) return false;
  for (int row = 0; row < 25; ++row) {
    if (screen.RowText(row).find("EXiT APPLiCATiON GENERATOR") != std::string::npos) return true;
  }
  return false;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TerminalPtyTest : public testing::Test {
 protected:
  TerminalPtyTest() {
    // A parameterised test's name has a slash: the folder is one, not two.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    directory_ = std::filesystem::temp_directory_path() /
                 ("kestrion-pty-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  ~TerminalPtyTest() override { std::filesystem::remove_all(directory_); }

  PtySession::Options Options(int columns = 80, int rows = 25) const {
    return {.program = KESTRION_BINARY,
            .arguments = {},
            .columns = columns,
            .rows = rows,
            .directory = directory_,
            // The sanitizers leave the crash signals to the program's own handlers.
            .environment = {"TERM=xterm-256color", "COLORTERM=",
                            "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:"
                            "handle_sigfpe=0:handle_sigill=0"}};
  }

  // Types once the program has the terminal, as a person would once it shows.
  static void TypeAll(PtySession& session, const std::vector<Stroke>& strokes) {
    ASSERT_TRUE(session.WaitUntil(
        [](const TerminalModel& screen) { return screen.alternateScreen(); }, kProgramLimit));
    for (const Stroke& stroke : strokes) {
      // Keys typed after the program has ended would be the shell's.
      if (!session.screen().alternateScreen()) return;
      if (stroke.alone) {
        ASSERT_TRUE(session.WaitUntil([&](const TerminalModel&) { return session.Unread() == 0; },
                                      kProgramLimit));
      }
      session.Type(stroke.bytes);
      session.Pump(milliseconds(stroke.pauseMs));
    }
  }

  std::filesystem::path directory_;
};

TEST_F(TerminalPtyTest, WholeApplicationTypedAsAPersonWritesTheReport) {
  const std::vector<Stroke> strokes = MusicApplication();
  const headless::Result expected =
      headless::Run(TimelineOf(strokes), [] { RunProgram(); }, {.trace = false});
  ASSERT_EQ(expected.outcome, headless::Outcome::Exited);
  ASSERT_EQ(expected.files.count("XY-MUSIC.APP"), 1u);

  PtySession session(Options());
  TypeAll(session, strokes);
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_EQ(ReadFile(directory_ / "XY-MUSIC.APP"), expected.files.at("XY-MUSIC.APP"));
  ExpectGivenBack(session);
}

TEST_F(TerminalPtyTest, BrokenSequencesNeverReachAField) {
  const std::vector<Stroke> noise = {
      Noise("\x1b[1;5X"),                            // unknown final byte
      Noise("\x1b[99~"),                             // unknown key number
      Noise("\x1b[<0;10;5M"),                        // a mouse report nobody asked for
      Noise("\x1b[12", 200),                         // broken off: nothing follows within the wait
      Noise("\x1b[", 200),                           // the introducer alone
      Noise("\x1bO", 200),                           // SS3 alone
      Noise("\x1b[1:5A\x1b[?2026;0$y\xE2\x82\xAC"),  // sub-parameters, a reply, a euro sign
      Noise("\x1bH\x1b"
            "a\x1b\x31"),  // Alt+H, Alt+A and Alt+1, which a field ignores
  };
  const std::vector<Stroke> strokes = MusicApplication(noise);
  const headless::Result expected =
      headless::Run(TimelineOf(strokes), [] { RunProgram(); }, {.trace = false});
  ASSERT_EQ(expected.files.count("XY-MUSIC.APP"), 1u);
  ASSERT_NE(expected.files.at("XY-MUSIC.APP").find("Real Name: John Doe\r\n"), std::string::npos);

  PtySession session(Options());
  TypeAll(session, strokes);
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_EQ(ReadFile(directory_ / "XY-MUSIC.APP"), expected.files.at("XY-MUSIC.APP"));
}

// With --still the menu is drawn once: on the idle menu nothing more is
// sent, where the shimmer sends a character every few milliseconds.
TEST_F(TerminalPtyTest, StillScreensSendNothingOnTheIdleMenu) {
  for (const bool still : {true, false}) {
    PtySession::Options options = Options();
    if (still) options.arguments = {"--still"};
    PtySession session(options);
    ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
    session.Pump(milliseconds(300));
    const std::size_t shown = session.output().size();
    session.Pump(milliseconds(1'000));
    if (still) {
      EXPECT_EQ(session.output().size(), shown);
    } else {
      EXPECT_GT(session.output().size(), shown + 100);
    }
    // Ctrl-C still breaks in, though the still menu writes nothing.
    session.Type("\x03");
    const std::optional<int> status = session.WaitForEnd(kProgramLimit);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 255);
  }
}

// With NO_COLOR no colour is ever sent in a whole application, nor a
// palette asked for or set: only intensity and reverse video.
TEST_F(TerminalPtyTest, NoColorSendsNoColourInAWholeApplication) {
  const std::vector<Stroke> strokes = MusicApplication();
  const headless::Result expected =
      headless::Run(TimelineOf(strokes), [] { RunProgram(); }, {.trace = false});
  ASSERT_EQ(expected.files.count("XY-MUSIC.APP"), 1u);

  PtySession::Options options = Options();
  options.environment.push_back("NO_COLOR=1");
  PtySession session(options);
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Pump(milliseconds(200));
  TypeAll(session, strokes);
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_EQ(ReadFile(directory_ / "XY-MUSIC.APP"), expected.files.at("XY-MUSIC.APP"));
  ExpectGivenBack(session);

  const std::string& output = session.output();
  EXPECT_EQ(output.find("\x1b]"), std::string::npos);  // no palette query, no palette set
  const std::set<std::string> allowed = {"0", "1", "7", "22", "27"};
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    // The final byte ends the parameters and intermediates.
    const std::size_t end = output.find_first_not_of("0123456789;:?<=>$ ", at + 2);
    ASSERT_NE(end, std::string::npos);
    if (output[end] != 'm') continue;
    std::stringstream parameters(output.substr(at + 2, end - at - 2));
    for (std::string parameter; std::getline(parameters, parameter, ';');) {
      EXPECT_TRUE(allowed.contains(parameter)) << parameter << " at " << at;
    }
  }
}

// The menu as the terminal shows it without colour: the highlighted entry,
// and only it, in reverse video.
TEST_F(TerminalPtyTest, NoColorShowsTheHighlightInReverseVideo) {
  PtySession::Options options = Options();
  options.environment.push_back("NO_COLOR=1");
  PtySession session(options);
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Type("\x1b[B");
  const auto reversed = [](const TerminalModel& screen, int row) {
    return screen.At(28, row).reverse && screen.At(52, row).reverse;
  };
  ASSERT_TRUE(session.WaitUntil([&](const TerminalModel& screen) { return reversed(screen, 15); },
                                kProgramLimit));
  for (int row = 14; row <= 20; ++row) EXPECT_EQ(reversed(session.screen(), row), row == 15) << row;
  session.Type("\x03");
  ASSERT_TRUE(session.WaitForEnd(kProgramLimit));
}

TEST_F(TerminalPtyTest, ExitLeavesTheCreditAndItsEmptyLine) {
  const std::vector<Stroke> strokes = {Up(), Enter()};
  const headless::Result expected = headless::Run(TimelineOf(strokes), [] { RunProgram(); });
  ASSERT_EQ(expected.status, 1);

  PtySession session(Options());
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  TypeAll(session, strokes);
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  ExpectGivenBack(session);
  EXPECT_EQ(session.screen().NormalScreenText(), RowUtf8(expected.screen, 1) + "\n");
  EXPECT_EQ(session.screen().cursorRow(), 2);  // below the empty line
  std::string lightGrey;
  AppendColourParameters(ColourMode::Colours256, false,
                         TerminalColour(ColourMode::Colours256, 7, {170, 170, 170}), lightGrey);
  EXPECT_EQ(session.screen().At(0, 0).foreground, lightGrey);
}

TEST_F(TerminalPtyTest, CtrlCIsCtrlBreak) {
  PtySession session(Options());
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Type("\x03");
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 255);
  ExpectGivenBack(session);
  EXPECT_EQ(session.screen().NormalScreenText(), "^C\n");
  EXPECT_EQ(session.screen().cursorRow(), 1);
}

TEST_F(TerminalPtyTest, ReportFailureLeavesItsMessages) {
  // A directory in the way of the report: it cannot be created.
  std::filesystem::create_directories(directory_ / "XY-MUSIC.APP" / "taken");
  const std::vector<Stroke> strokes = MusicApplication();
  const headless::Result expected =
      headless::Run(TimelineOf(strokes), [] { RunProgram(); },
                    {.faults = {{pc::DiskOperation::Create, 5}}, .trace = false});
  ASSERT_EQ(expected.status, 1);

  PtySession session(Options());
  TypeAll(session, strokes);
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  ExpectGivenBack(session);
  std::string rows;
  for (int row = 1; row <= expected.screen.cursorRow; ++row)
    rows += RowUtf8(expected.screen, row) + "\n";
  ASSERT_NE(rows, "");
  EXPECT_EQ(session.screen().NormalScreenText(), rows);
  EXPECT_TRUE(session.screen().At(0, 0).blink);  // blinking brown, as the program wrote them
}

// A current directory the program may not write to: the program's own
// messages, which blame the disk's space, and after them the real cause.
TEST_F(TerminalPtyTest, AReportThatCannotBeCreatedIsToldWithItsCause) {
  namespace fs = std::filesystem;
  fs::permissions(directory_, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::vector<Stroke> strokes = MusicApplication();
  const headless::Result expected =
      headless::Run(TimelineOf(strokes), [] { RunProgram(); },
                    {.faults = {{pc::DiskOperation::Create, 5}}, .trace = false});
  ASSERT_EQ(expected.status, 1);

  PtySession::Options options = Options();
  options.user = "nobody";
  PtySession session(options);
  TypeAll(session, strokes);
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  fs::permissions(directory_, fs::perms::owner_all);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  ExpectGivenBack(session);
  std::string rows;
  for (int row = 1; row <= expected.screen.cursorRow; ++row)
    rows += RowUtf8(expected.screen, row) + "\n";
  EXPECT_EQ(session.screen().NormalScreenText(),
            rows + "XY-MUSIC.APP was not created: permission denied\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 0);
}

TEST_F(TerminalPtyTest, SynchronizesFramesOnlyWhereTheTerminalSaysItCan) {
  const auto countOf = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  PtySession session(Options());
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Pump(milliseconds(300));
  EXPECT_EQ(countOf(session.output(), "\x1b[?2026$p"), 1u);  // asked once
  EXPECT_EQ(countOf(session.output(), "\x1b[?2026h"), 0u);   // no answer yet: not used

  session.Type("\x1b[?2026;2$y");
  ASSERT_TRUE(session.WaitUntil(
      [&](const TerminalModel&) { return countOf(session.output(), "\x1b[?2026h") >= 10; },
      kProgramLimit));
  TypeAll(session, {Up(), Enter()});
  ASSERT_TRUE(session.WaitForEnd(kProgramLimit));
  const std::string& output = session.output();
  // Every frame is begun and ended whole; the give-back ends one more, in case.
  EXPECT_EQ(countOf(output, "\x1b[?2026l"), countOf(output, "\x1b[?2026h") + 1);
  EXPECT_FALSE(session.screen().synchronizing());
  EXPECT_EQ(session.screen().faults(), std::vector<std::string>{});
}

// Signals from outside, and crashes: the terminal is given back and the
// process ends by the signal, as it would have.
class TerminalSignalTest : public TerminalPtyTest, public testing::WithParamInterface<int> {};

TEST_P(TerminalSignalTest, GivesTheTerminalBackAndEndsByTheSignal) {
  PtySession session(Options());
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Signal(GetParam());
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), GetParam());
  ExpectGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalSignalTest,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

TEST_F(TerminalPtyTest, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  PtySession session(Options());
  const termios found = session.ModesAtStart();
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Signal(SIGTSTP);
  const std::optional<int> stopped = session.WaitForChange(kProgramLimit);
  ASSERT_TRUE(stopped);
  ASSERT_TRUE(WIFSTOPPED(*stopped));
  EXPECT_EQ(WSTOPSIG(*stopped), SIGTSTP);
  session.Pump(milliseconds(100));
  ExpectGivenBack(session);

  session.Signal(SIGCONT);
  const std::optional<int> continued = session.WaitForChange(kProgramLimit);
  ASSERT_TRUE(continued);
  EXPECT_TRUE(WIFCONTINUED(*continued));
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  EXPECT_FALSE(SameModes(session.Modes(), found));
  EXPECT_EQ(session.Modes().c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_FALSE(session.screen().cursorVisible());

  TypeAll(session, {Up(), Enter()});
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  ExpectGivenBack(session);
}

// Ctrl-Z stops the program as the terminal's suspend key stops any
// program in it: the terminal given back, and taken again on continuing.
TEST_F(TerminalPtyTest, CtrlZStopsItAsTheTerminalsSuspendKeyDoes) {
  PtySession session(Options());
  const termios found = session.ModesAtStart();
  ASSERT_EQ(found.c_cc[VSUSP], 0x1A);
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Type("\x1a");
  const std::optional<int> stopped = session.WaitForChange(kProgramLimit);
  ASSERT_TRUE(stopped);
  ASSERT_TRUE(WIFSTOPPED(*stopped));
  EXPECT_EQ(WSTOPSIG(*stopped), SIGTSTP);
  session.Pump(milliseconds(100));
  ExpectGivenBack(session);

  session.Signal(SIGCONT);
  const std::optional<int> continued = session.WaitForChange(kProgramLimit);
  ASSERT_TRUE(continued);
  EXPECT_TRUE(WIFCONTINUED(*continued));
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  EXPECT_EQ(session.Modes().c_lflag & (ECHO | ICANON | ISIG), 0u);

  // The key went to the terminal, not to the program: Exit is still where
  // it was, one up from the first entry.
  TypeAll(session, {Up(), Enter()});
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  ExpectGivenBack(session);
}

// With the terminal's suspend key turned off (stty susp undef), Ctrl-Z is
// a key like any other, as in any program: nothing stops.
TEST_F(TerminalPtyTest, CtrlZIsAKeyWhereTheTerminalHasNoSuspendKey) {
  PtySession::Options options = Options();
  options.suspendKey = 0;
  PtySession session(options);
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Type("\x1a");
  EXPECT_FALSE(session.WaitForChange(milliseconds(500)));
  TypeAll(session, {Up(), Enter()});
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
}

// A terminal that no longer reads (a stalled connection, a pane scrolled
// back in a multiplexer) until the program's writes wait on it: a signal
// still ends the program within a second.
class StalledTerminalTest : public TerminalPtyTest, public testing::WithParamInterface<int> {};

TEST_P(StalledTerminalTest, ASignalEndsTheProgramWithinASecond) {
  PtySession session(Options());
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.StopOutput();
  // A resize makes the program redraw the whole screen, and wait on the
  // terminal to take it.
  session.Resize(81, 25);
  session.Pump(milliseconds(300));

  session.Signal(GetParam());
  const std::optional<int> change = session.WaitForChange(milliseconds(1000));
  ASSERT_TRUE(change) << "still running a second after " << sigabbrev_np(GetParam());
  ASSERT_TRUE(WIFSIGNALED(*change));
  EXPECT_EQ(WTERMSIG(*change), GetParam());
  // The terminal's modes are given back whatever it read.
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
}

INSTANTIATE_TEST_SUITE_P(WaysOut, StalledTerminalTest,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

TEST_F(TerminalPtyTest, TooSmallATerminalShowsANoticeUntilEnlarged) {
  PtySession session(Options(80, 24));
  const auto notice = [](const TerminalModel& screen) {
    return screen.alternateScreen() && screen.RowText(0).starts_with("Please enlarge");
  };
  ASSERT_TRUE(session.WaitUntil(notice, kProgramLimit));
  EXPECT_NE(session.screen().RowText(0).find("80x25"), std::string::npos);
  // The program waits meanwhile, and nothing of its screen is drawn torn.
  session.Pump(milliseconds(500));
  EXPECT_TRUE(notice(session.screen()));
  for (int row = 1; row < 24; ++row) EXPECT_EQ(session.screen().RowText(row), "") << row;

  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  TypeAll(session, {Up(), Enter()});
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
}

}  // namespace
}  // namespace terminal
