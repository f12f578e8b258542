// The kestrion program in a real xterm on an Xvfb server of its own: palette
// mode fades by xterm's palette, shows what the 24-bit mode shows, keeps the
// VGA's black border, and leaves xterm's palette as it found it, a theme's
// set at run time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/scratch_directory.h"
#include "platform/window/testing/pictures.h"
#include "platform/window/testing/x_server.h"
#include "tests/testing/child_process.h"

namespace terminal {
namespace {

using std::chrono::milliseconds;
using tests::ChildProcess;
using window::testing::XServer;

constexpr milliseconds kWindowLimit{20'000};
// xterm and the program start, and the fade takes under a second; the menu
// is long faded in by then.
constexpr milliseconds kFadedIn{4'000};

// Writes to file $1 what the terminal answers to the questions for its 16
// palette entries (and the device attributes after them).
constexpr char kAskPalette[] =
    "ask() { stty raw -echo min 0 time 10;"
    " for n in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do printf '\\033]4;%d;?\\007' $n; done;"
    " printf '\\033[c'; cat > \"$1\"; stty sane; };";

// Sets the 16 entries to a theme of the user's, at run time, as theme
// scripts do: colours that are none of xterm's own.
constexpr char kSetTheme[] =
    "for n in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do"
    " printf '\\033]4;%d;rgb:%02x/40/80\\007' $n $((n * 16 + 3)); done;";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct XtermRun {
  std::vector<drawing::Picture> fading;  // every look until the menu has faded in
  drawing::Picture fadedIn;
  std::string paletteBefore, paletteAfter;
};

// The program in a 90x28 xterm, looked at through its start, then left by
// Exit.
XtermRun RunInXterm(const std::string& colours) {
  const headless::ScratchDirectory directory;
  XServer server({1024, 768});
  const std::string title = "kestrion-xterm-" + colours;
  const std::string script = std::string(kAskPalette) + kSetTheme + " ask before; " +
                             KESTRION_BINARY + " --colors=" + colours + "; ask after";
  ChildProcess xterm(
      {.argv = {"xterm", "-T", title, "-geometry", "90x28", "-e", "sh", "-c", script},
       .environment = {server.DisplayVariable(), "COLORTERM=", "TMUX="},
       .directory = directory.path(),
       .captureOutput = false});
  const std::optional<Window> window = server.AwaitWindow(title, kWindowLimit);
  if (!window) throw std::runtime_error("xterm shows no window");
  XtermRun run;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < kFadedIn) {
    run.fading.push_back(server.Capture(*window));
  }
  run.fadedIn = server.Capture(*window);
  server.Focus(*window);
  window::testing::Xdotool(server, {"key", "Up"});
  window::testing::Xdotool(server, {"key", "Return"});
  if (xterm.Wait(kWindowLimit) != 0) throw std::runtime_error("xterm did not end");
  run.paletteBefore = ReadFile(directory.path() / "before");
  run.paletteAfter = ReadFile(directory.path() / "after");
  return run;
}

TEST(TerminalInXterm, PaletteModeFadesShowsThe24BitPictureAndGivesThePaletteBack) {
  const XtermRun palette = RunInXterm("palette");
  const XtermRun trueColour = RunInXterm("24bit");

  const double fadedIn = window::testing::Brightness(palette.fadedIn);
  ASSERT_GT(fadedIn, 5.0);
  // Some look on the way in is of the program's screen, lit but darker.
  EXPECT_TRUE(std::any_of(palette.fading.begin(), palette.fading.end(),
                          [&](const auto& picture) {
                            const double level = window::testing::Brightness(picture);
                            return level > 0.1 * fadedIn && level < 0.8 * fadedIn;
                          }))
      << "no look mid-fade among " << palette.fading.size();
  // Only the shimmering entry may differ, inside xterm's own margin, which
  // palette mode makes black too.
  const auto inside = [](const drawing::Picture& picture) {
    return window::testing::Crop(picture, 2, 2, picture.width - 4, picture.height - 4);
  };
  EXPECT_LT(window::testing::DifferingShare(inside(palette.fadedIn), inside(trueColour.fadedIn), 8),
            0.01);
  // The terminal around the screen is black, not xterm's white, in both.
  for (const drawing::Picture* picture : {&palette.fadedIn, &trueColour.fadedIn}) {
    const pc::Rgb corner = picture->pixels[static_cast<std::size_t>(
        (picture->height - 6) * picture->width + picture->width - 6)];
    EXPECT_EQ(corner, pc::Rgb{});
  }

  EXPECT_EQ(std::count(palette.paletteBefore.begin(), palette.paletteBefore.end(), ']'), 16)
      << palette.paletteBefore;
  // The theme was in force, not xterm's own colours.
  EXPECT_NE(palette.paletteBefore.find("rgb:0303/4040/8080"), std::string::npos)
      << palette.paletteBefore;
  EXPECT_EQ(palette.paletteAfter, palette.paletteBefore);
}

}  // namespace
}  // namespace terminal
