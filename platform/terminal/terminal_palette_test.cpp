// Palette mode of the kestrion program under a pseudo-terminal: when the
// terminal's answers choose it, and that every way out gives the terminal
// its palette back.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "platform/headless/scratch_directory.h"
#include "platform/headless/testing/session.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/testing/pty_checks.h"
#include "platform/terminal/testing/pty_session.h"

namespace terminal {
namespace {

using std::chrono::milliseconds;
using Palette = TerminalAnswers::Palette;

constexpr milliseconds kProgramLimit{60'000};

bool ShowsMenu(const TerminalModel& screen) {
  if (!screen.alternateScreen()) return false;
  for (int row = 0; row < 25; ++row) {
    if (screen.RowText(row).find("EXiT APPLiCATiON GENERATOR") != std::string::npos) return true;
  }
  return false;
}

// The menu's title row is drawn in the terminal's own 16 colours, not in
// 24-bit colour.
bool DrawnByPalette(const TerminalModel& screen) {
  for (int column = 0; column < 80; ++column) {
    const std::string& background = screen.At(column, 1).background;
    if (background.starts_with("48;2;")) return false;
  }
  return true;
}

// What a person sees of the screen: each cell's background, and its glyph
// in its foreground unless the two colours are one.
std::vector<std::string> Look(const TerminalModel& model) {
  std::vector<std::string> cells;
  const auto rgb = [](pc::Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  };
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const TerminalModel::Cell& cell = model.At(column, row);
      const pc::Rgb foreground = model.Shown(cell, false), background = model.Shown(cell, true);
      const bool seen = cell.glyph != " " && foreground != background;
      cells.push_back(rgb(background) + (seen ? " " + cell.glyph + " " + rgb(foreground) : ""));
    }
  }
  return cells;
}

// A palette entry set (not asked for) in the program's output.
bool SetsPalette(const std::string& output) {
  for (std::size_t at = output.find("\x1b]4;"); at != std::string::npos;
       at = output.find("\x1b]4;", at + 1)) {
    if (output.compare(output.find(';', at + 4) + 1, 4, "rgb:") == 0) return true;
  }
  return output.find("\x1b]P") != std::string::npos;
}

PtySession::Options Options(const headless::ScratchDirectory& directory,
                            std::vector<std::string> arguments, std::string term = "xterm",
                            std::string tmux = "") {
  return {.program = KESTRION_BINARY,
          .arguments = std::move(arguments),
          .columns = 80,
          .rows = 25,
          .directory = directory.path(),
          .environment = {"TERM=" + term, "COLORTERM=truecolor", "TMUX=" + tmux,
                          "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:"
                          "handle_sigfpe=0:handle_sigill=0"}};
}

struct DetectorCase {
  const char* name;
  Palette answers;
  std::vector<std::string> arguments;
  bool palette;  // palette mode expected
  std::string term = "xterm";
  std::string tmux = "";
};

const std::vector<DetectorCase> kDetectorCases = {
    {"AnswersNothing", Palette::Nothing, {}, false},
    {"AnswersOnlyTheFence", Palette::OnlyFence, {}, false},
    {"AnswersBoth", Palette::Both, {}, true},
    {"AnswersBothInTheWrongOrder", Palette::WrongOrder, {}, false},
    {"InsideTmux", Palette::Both, {}, false, "tmux-256color", "/tmp/tmux-0/default,1,0"},
    {"InsideTmuxForced",
     Palette::Both,
     {"--colors=palette"},
     true,
     "tmux-256color",
     "/tmp/tmux-0/default,1,0"},
    {"ForbiddenBy24Bit", Palette::Both, {"--colors=24bit"}, false},
    {"ForbiddenBy16", Palette::Both, {"--colors=16"}, false},
    {"ForcedWhereNothingAnswers", Palette::Nothing, {"--colors=palette"}, true},
    {"LinuxConsoleUnasked", Palette::OnlyFence, {}, false, "linux"},
    {"LinuxConsoleForced", Palette::OnlyFence, {"--colors=palette"}, true, "linux"},
};

class PaletteDetectorTest : public testing::TestWithParam<DetectorCase> {};

TEST_P(PaletteDetectorTest, PaletteModeOnlyWhenTheColourAnswerComesBeforeTheFence) {
  const DetectorCase& c = GetParam();
  const headless::ScratchDirectory directory;
  PtySession session(Options(directory, c.arguments, c.term, c.tmux), {.palette = c.answers});
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  // Long enough for answers on their way to have arrived and been taken.
  session.Pump(milliseconds(300));
  EXPECT_EQ(SetsPalette(session.output()), c.palette);
  EXPECT_EQ(session.screen().palette() != TerminalModel::kDefaultPalette, c.palette);
  // The border black even where the terminal clears in its own background.
  EXPECT_EQ(session.screen().defaultBackground() == pc::Rgb{}, c.palette && c.term != "linux");

  session.Type("\x1b[A\r");  // Exit
  ASSERT_TRUE(session.WaitForEnd(kProgramLimit));
  ExpectGivenBack(session);
  EXPECT_EQ(session.screen().palette(), TerminalModel::kDefaultPalette);
  EXPECT_EQ(session.screen().defaultBackground(), TerminalModel::kWhite);
}

INSTANTIATE_TEST_SUITE_P(Terminals, PaletteDetectorTest, testing::ValuesIn(kDetectorCases),
                         [](const testing::TestParamInfo<DetectorCase>& param) {
                           return std::string(param.param.name);
                         });

// The start-up fade under a pseudo-terminal that answers as xterm does (and
// brackets frames, so each is seen whole): every frame the program sends
// shows what the 24-bit mode shows for one of the fade's frames, in order.
TEST(PaletteStartUpTest, EveryFrameLooksAsInTheTrueColourMode) {
  const headless::testing::Recording recording = headless::testing::RecordSession();
  const headless::testing::Scene& startUp = recording.scenes.front();
  ASSERT_EQ(startUp.name, "start-up");
  std::vector<std::vector<std::string>> looks;
  ScreenWriter writer(ColourMode::TrueColour);
  TerminalModel trueColour(80, 25);
  for (std::uint64_t n = startUp.first; n <= startUp.last; ++n) {
    std::string bytes;
    writer.Update(RenderFrame(recording.frames[n], ColourMode::TrueColour), bytes);
    trueColour.Feed(bytes);
    looks.push_back(Look(trueColour));
  }

  const headless::ScratchDirectory directory;
  PtySession session(Options(directory, {}),
                     {.palette = Palette::Both, .synchronizedOutput = true});
  std::size_t matched = 0;        // the fade's frame the last one shown matched
  int frames = 0, byPalette = 0;  // frames seen, and drawn by the palette
  bool fadedIn = false, outOfStep = false;
  session.screen().OnFrameEnd([&](const TerminalModel& model) {
    if (fadedIn || outOfStep) return;
    ++frames;
    byPalette += model.palette() != TerminalModel::kDefaultPalette;
    const auto found =
        std::find(looks.begin() + static_cast<std::ptrdiff_t>(matched), looks.end(), Look(model));
    outOfStep = found == looks.end();
    if (!outOfStep) matched = static_cast<std::size_t>(found - looks.begin());
    fadedIn = matched == looks.size() - 1;
  });
  ASSERT_TRUE(
      session.WaitUntil([&](const TerminalModel&) { return fadedIn || outOfStep; }, kProgramLimit));
  EXPECT_FALSE(outOfStep) << "frame " << frames << " after fade frame " << matched;
  // The answers come within the first frames; the fade goes on by palette.
  EXPECT_GT(byPalette, frames / 2) << "of " << frames << " frames";
  session.screen().OnFrameEnd(nullptr);
  session.Type("\x1b[A\r");
  ASSERT_TRUE(session.WaitForEnd(kProgramLimit));
  ExpectGivenBack(session);
}

// Too small a terminal in palette mode, which has made the default colours
// black on black: the notice is seen all the same, light on black.
TEST(PaletteSizeNoticeTest, TheNoticeIsSeenInPaletteMode) {
  const headless::ScratchDirectory directory;
  PtySession::Options options = Options(directory, {"--colors=palette"});
  options.rows = 24;
  PtySession session(options, {.palette = Palette::Both});
  ASSERT_TRUE(session.WaitUntil(
      [](const TerminalModel& screen) {
        return screen.alternateScreen() && screen.RowText(0).starts_with("Please enlarge");
      },
      kProgramLimit));
  session.Pump(milliseconds(300));
  const TerminalModel& screen = session.screen();
  EXPECT_EQ(screen.defaultBackground(), pc::Rgb{});
  for (int column = 0; column < static_cast<int>(screen.RowText(0).size()); ++column) {
    const TerminalModel::Cell& cell = screen.At(column, 0);
    if (cell.glyph == " ") continue;
    EXPECT_EQ(screen.Shown(cell, false), (pc::Rgb{170, 170, 170})) << column;
    EXPECT_EQ(screen.Shown(cell, true), pc::Rgb{}) << column;
  }
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  session.Type("\x1b[A\r");
  ASSERT_TRUE(session.WaitForEnd(kProgramLimit));
  ExpectGivenBack(session);
}

// Each way out of the program, in a terminal that answered as xterm does.
struct WayOut {
  const char* name;
  int signal;  // 0: typed keys
  std::string keys;
  bool stops = false;  // a stop, from which the program is continued
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

const std::vector<WayOut> kWaysOut = {
    {"Exit", 0, "\x1b[A\r"},    {"CtrlC", 0, "\x03"},     {"Sigterm", SIGTERM, ""},
    {"Sighup", SIGHUP, ""},     {"Sigsegv", SIGSEGV, ""}, {"Sigtstp", SIGTSTP, "", true},
    {"CtrlZ", 0, "\x1a", true},
};

// A user's own colours, set at run time as theme scripts set them: not the
// terminal's built-in ones, which a reset brings back.
TerminalAnswers::Theme UsersTheme() {
  TerminalAnswers::Theme theme{};
  for (std::size_t index = 0; index < theme.palette.size(); ++index) {
    const auto step = static_cast<std::uint8_t>(index * 16);
    theme.palette[index] = {step, static_cast<std::uint8_t>(255 - step), 0x33};
  }
  theme.background = {0x20, 0x22, 0x28};
  return theme;
}

class PaletteGivenBackTest : public testing::TestWithParam<WayOut> {};

TEST_P(PaletteGivenBackTest, TheUsersOwnColoursAreSetBackExactlyOnTheWayOut) {
  const WayOut& way = GetParam();
  const headless::ScratchDirectory directory;
  const TerminalAnswers::Theme theme = UsersTheme();
  PtySession session(Options(directory, {}), {.palette = Palette::Both, .theme = theme});
  ASSERT_TRUE(session.WaitUntil(ShowsMenu, kProgramLimit));
  ASSERT_TRUE(session.WaitUntil(DrawnByPalette, kProgramLimit));
  ASSERT_NE(session.screen().palette(), theme.palette);
  const std::size_t before = session.output().size();

  if (way.signal == 0) {
    session.Type(way.keys);
  } else {
    session.Signal(way.signal);
  }
  if (way.stops) {
    const std::optional<int> stopped = session.WaitForChange(kProgramLimit);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(WIFSTOPPED(*stopped));
    session.Pump(milliseconds(100));
  } else {
    ASSERT_TRUE(session.WaitForEnd(kProgramLimit));
  }
  ExpectGivenBack(session);
  EXPECT_EQ(session.screen().palette(), theme.palette);
  EXPECT_EQ(session.screen().defaultBackground(), theme.background);
  // Every entry as the terminal answered it, and nothing reset: each was
  // answered.
  std::string saved;
  for (int index = 0; index < 16; ++index) {
    const pc::Rgb& colour = theme.palette[static_cast<std::size_t>(index)];
    char entry[40];
    std::snprintf(entry, sizeof entry, "\x1b]4;%d;rgb:%02x/%02x/%02x\a", index, colour.r, colour.g,
                  colour.b);
    saved += entry;
  }
  const std::string leaving = session.output().substr(before);
  EXPECT_NE(leaving.find(saved + "\x1b]11;rgb:20/22/28\a"), std::string::npos);
  EXPECT_EQ(leaving.find("\x1b]104"), std::string::npos);
  EXPECT_EQ(leaving.find("\x1b]111"), std::string::npos);

  if (way.stops) {
    // Taken again, the terminal is in palette mode again; then Exit.
    session.Signal(SIGCONT);
    ASSERT_TRUE(session.WaitUntil(
        [&](const TerminalModel& screen) {
          return ShowsMenu(screen) && screen.palette() != theme.palette;
        },
        kProgramLimit));
    session.Type("\x1b[A\r");
    ASSERT_TRUE(session.WaitForEnd(kProgramLimit));
    ExpectGivenBack(session);
    EXPECT_EQ(session.screen().palette(), theme.palette);
    EXPECT_EQ(session.screen().defaultBackground(), theme.background);
  }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, PaletteGivenBackTest, testing::ValuesIn(kWaysOut),
                         [](const testing::TestParamInfo<WayOut>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace terminal
