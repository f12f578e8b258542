// The kestrion program in tmux, a real terminal emulator: keys sent as tmux
// sends them, the pane read back as text and compared with the screens the
// same keys give on the headless machine.

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/run.h"
#include "platform/headless/timeline.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/terminal_screen.h"
#include "shell/program.h"

namespace terminal {
namespace {

constexpr int kPaneColumns = 100;
constexpr int kPaneRows = 30;
// Where the centred screen stands in the pane.
constexpr int kLeft = (kPaneColumns - pc::kColumns) / 2;
constexpr int kTop = (kPaneRows - pc::kRows) / 2;

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A tmux server of the test's own, with one pane running the program.
class Tmux {
 public:
  Tmux() : socket_("kestrion-test-" + std::to_string(getpid())) {}
  ~Tmux() { Run("kill-server"); }

  std::string Run(const std::string& arguments) const {
    const std::string command =
        "tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::array<char, 4096> buffer;
      std::size_t n;
      while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
      pclose(pipe);
    }
    return output;
  }

  std::vector<std::string> Pane() const {
    std::vector<std::string> rows;
    std::string text = Run("capture-pane -p");
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      rows.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    rows.resize(kPaneRows);
    return rows;
  }

 private:
  std::string socket_;
};

// The rows of a machine screen as the terminal face shows their text: the
// glyphs that can be seen, each row trimmed at its end.
std::vector<std::string> ShownRows(const pc::Frame& frame) {
  pc::Frame steady = frame;
  steady.number = 0;
  const TerminalScreen screen = RenderFrame(steady, ColourMode::Colours16);
  std::vector<std::string> rows;
  for (int row = 0; row < pc::kRows; ++row) {
    std::string text;
    for (int column = 0; column < pc::kColumns; ++column) {
      text += GlyphUtf8(screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)].code);
    }
    while (text.ends_with(' ')) text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

// The screen's rows as they stand in the pane.
std::vector<std::string> ScreenInPane(const std::vector<std::string>& pane) {
  std::vector<std::string> rows;
  for (int row = 0; row < pc::kRows; ++row) {
    const std::string& line = pane[static_cast<std::size_t>(kTop + row)];
    rows.push_back(line.size() > kLeft ? line.substr(kLeft) : "");
  }
  return rows;
}

// Waits until the pane shows `expected` on every row but `skipRow` (the
// row whose colours cycle); the last pane seen.
std::vector<std::string> WaitForScreen(const Tmux& tmux, const std::vector<std::string>& expected,
                                       int skipRow = -1) {
  std::vector<std::string> shown;
  for (int attempt = 0; attempt < 300; ++attempt) {
    shown = ScreenInPane(tmux.Pane());
    std::vector<std::string> compared = shown;
    std::vector<std::string> want = expected;
    if (skipRow >= 0)
      compared[static_cast<std::size_t>(skipRow)] = want[static_cast<std::size_t>(skipRow)] = "";
    if (compared == want) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return shown;
}

TEST(TerminalTmuxTest, ShowsTheMenuAndAFormInAPane) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tmux is not installed, so there is no terminal emulator to run the program in";
  }
  headless::Timeline toMusic;
  toMusic.Down().Down().Enter();
  const headless::Result menu = headless::Run({}, [] { RunProgram(); }, {.trace = false});
  const headless::Result form = headless::Run(toMusic, [] { RunProgram(); }, {.trace = false});
  headless::Timeline typed = toMusic;
  typed.Text("John");
  const headless::Result field = headless::Run(typed, [] { RunProgram(); }, {.trace = false});
  typed.Text(" Doe");
  const headless::Result pasted = headless::Run(typed, [] { RunProgram(); }, {.trace = false});
  ASSERT_EQ(menu.outcome, headless::Outcome::OutOfKeys);

  const std::string directory = ::testing::TempDir();
  Tmux tmux;
  tmux.Run("new-session -d -x " + std::to_string(kPaneColumns) + " -y " +
           std::to_string(kPaneRows) + " -c " + Quoted(directory) + " " +
           Quoted(std::string("exec ") + KESTRION_BINARY));

  const std::vector<std::string> menuRows = ShownRows(menu.screen);
  // Entry 1 is highlighted, on row 15; its colours cycle.
  std::vector<std::string> pane = WaitForScreen(tmux, menuRows, 14);
  for (int row = 0; row < pc::kRows; ++row) {
    if (row == 14) continue;
    EXPECT_EQ(pane[static_cast<std::size_t>(row)], menuRows[static_cast<std::size_t>(row)]) << row;
  }
  EXPECT_NE(pane[22].find("Use \u2191 and \u2193 to Move"), std::string::npos) << pane[22];

  tmux.Run("send-keys Down Down Enter");
  pane = WaitForScreen(tmux, ShownRows(form.screen));
  EXPECT_EQ(pane, ShownRows(form.screen));
  EXPECT_EQ(tmux.Run("display -p '#{cursor_x},#{cursor_y},#{cursor_flag}'"),
            std::to_string(kLeft + form.screen.cursorColumn) + "," +
                std::to_string(kTop + form.screen.cursorRow) + ",1\n");

  tmux.Run("send-keys -l John");
  pane = WaitForScreen(tmux, ShownRows(field.screen));
  EXPECT_EQ(pane, ShownRows(field.screen));

  // A paste arrives bracketed, as the keys of its text.
  tmux.Run("set-buffer -- ' Doe'");
  tmux.Run("paste-buffer -p");
  pane = WaitForScreen(tmux, ShownRows(pasted.screen));
  EXPECT_EQ(pane, ShownRows(pasted.screen));
}

// As a person suspends a full-screen program from an interactive shell:
// Ctrl-Z gives the shell back its screen and the job stops; `fg` brings
// the program back as it was.
TEST(TerminalTmuxTest, CtrlZStopsTheJobAndFgBringsItBack) {
  const std::string directory = ::testing::TempDir();
  Tmux tmux;
  tmux.Run("new-session -d -x " + std::to_string(kPaneColumns) + " -y " +
           std::to_string(kPaneRows) + " -c " + Quoted(directory) + " " +
           Quoted("PS1='shell$ ' exec bash --norc --noprofile -i"));
  const auto paneHas = [&](const std::string& text) {
    for (int attempt = 0; attempt < 300; ++attempt) {
      for (const std::string& row : tmux.Pane())
        if (row.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(paneHas("shell$"));
  tmux.Run("send-keys -l " + Quoted(KESTRION_BINARY));
  tmux.Run("send-keys Enter");
  ASSERT_TRUE(paneHas("to Move"));

  tmux.Run("send-keys C-z");
  ASSERT_TRUE(paneHas("Stopped"));
  for (const std::string& row : tmux.Pane())
    EXPECT_EQ(row.find("to Move"), std::string::npos) << row;
  EXPECT_EQ(tmux.Run("display -p '#{alternate_on}'"), "0\n");

  tmux.Run("send-keys -l fg");
  tmux.Run("send-keys Enter");
  ASSERT_TRUE(paneHas("to Move"));
  EXPECT_EQ(tmux.Run("display -p '#{alternate_on}'"), "1\n");
  tmux.Run("send-keys Up Enter");
  ASSERT_TRUE(paneHas("(c) 1994 kESTRiON Productions"));
  tmux.Run("send-keys -l 'echo status $?'");
  tmux.Run("send-keys Enter");
  EXPECT_TRUE(paneHas("status 1"));
}

// GNU screen keeps one screen unless told otherwise, so the program's
// picture is drawn on the screen the shell goes on with: the credit the
// program parts with must still start a line of its own, whole, with no
// picture left below it.
TEST(TerminalTmuxTest, UnderGnuScreenTheCreditStartsALineOfItsOwn) {
  const std::string directory = ::testing::TempDir();
  const std::string screens = directory + "/kestrion-screen-" + std::to_string(getpid());
  const std::string inScreen =
      std::string("echo before; ") + KESTRION_BINARY + "; echo \"after $?\"; sleep 60";
  Tmux tmux;
  tmux.Run("new-session -d -x " + std::to_string(kPaneColumns) + " -y " +
           std::to_string(kPaneRows) + " -c " + Quoted(directory) + " " +
           Quoted("SCREENDIR=" + Quoted(screens) + " exec screen -q -c /dev/null sh -c " +
                  Quoted(inScreen)));
  const auto paneHas = [&](const std::string& text) {
    for (int attempt = 0; attempt < 300; ++attempt) {
      for (const std::string& row : tmux.Pane())
        if (row.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(paneHas("to Move"));
  tmux.Run("send-keys Down Down Down Down Down Down Enter");
  ASSERT_TRUE(paneHas("after 1"));

  const std::vector<std::string> pane = tmux.Pane();
  const std::string credit = "The kESTRiON Application System v1.oo  (c) 1994 kESTRiON Productions";
  std::vector<std::string> shown;
  for (const std::string& row : pane)
    if (!row.empty()) shown.push_back(row);
  EXPECT_EQ(shown, (std::vector<std::string>{credit, "after 1"}));
  std::filesystem::remove_all(screens);
}

}  // namespace
}  // namespace terminal
