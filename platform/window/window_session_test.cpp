// The program in its window under Xvfb: typed at with xdotool, looked at
// through the X server's own copy of the window.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/run.h"
#include "platform/headless/scratch_directory.h"
#include "platform/window/testing/idle_menu.h"
#include "platform/window/testing/pictures.h"
#include "platform/window/testing/x_server.h"
#include "shell/program.h"
#include "tests/testing/child_process.h"

namespace window::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr Size kScreen{1600, 1200};
constexpr Size kPicture{720, 400};
const std::string kProgram = KESTRION_PROGRAM;

// After this, the menu has faded in and shimmers on its own.
constexpr pc::timing::Nanoseconds kMenuSettled = 1'200'000'000;
// Longer than one round of the menu's shimmer, so every state it passes
// through is seen.
constexpr pc::timing::Nanoseconds kShimmerRounds = 3'000'000'000;

void Pause(std::chrono::milliseconds time) {
  std::this_thread::sleep_for(time);
}

// Writes a screenshot where a failing test names it.
std::string Keep(const drawing::Picture& picture, const std::string& name) {
  const fs::path path = fs::path(::testing::TempDir()) / (name + ".ppm");
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(picture.pixels.data()),
            static_cast<std::streamsize>(picture.pixels.size() * sizeof(pc::Rgb)));
  return path.string();
}

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kProgram.empty()) GTEST_SKIP() << "skipped: this build has no program to start";
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (!tests::OnPath(tool)) GTEST_SKIP() << "skipped: " << tool << " is not installed";
    }
    server_.emplace(kScreen);
    scratch_.emplace();
    directory_ = scratch_->path();
  }

  void TearDown() override {
    program_.reset();
    scratch_.reset();
  }

  void Start(std::vector<std::string> options = {}) {
    std::vector<std::string> argv = {kProgram, "--window"};
    argv.insert(argv.end(), options.begin(), options.end());
    tests::Launch launch;
    launch.argv = argv;
    // The D-Bus and GL libraries behind the window keep allocations to the
    // end that are not the program's to free.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    launch.environment = {
        server_->DisplayVariable(),
        "ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0"};
    launch.directory = directory_;
    program_.emplace(launch);
    window_ = server_->AwaitWindow("kESTRiON", 10s);
    ASSERT_TRUE(window_) << "no window appeared";
    server_->Focus(*window_);
  }

  void Key(const std::string& keys) {
    ASSERT_TRUE(Xdotool(*server_, {"key", "--delay", "40", keys})) << keys;
  }
  void Type(const std::string& utf8) {
    ASSERT_TRUE(Xdotool(*server_, {"type", "--delay", "25", utf8})) << utf8;
  }

  drawing::Picture Screenshot() { return server_->Capture(*window_); }

  std::optional<int> Ended(std::chrono::milliseconds timeout) { return program_->Wait(timeout); }

  std::optional<XServer> server_;
  std::optional<headless::ScratchDirectory> scratch_;
  fs::path directory_;
  std::optional<tests::ChildProcess> program_;
  std::optional<Window> window_;
};

// One thing the user does, for xdotool and for the headless timeline alike.
struct Step {
  enum class Kind { Text, Key, Wait } kind;
  std::string typed;       // Text: UTF-8 as typed; Key: xdotool's name of the key
  std::string cp437 = "";  // Text: the codes the program is to receive
  unsigned ms = 0;         // Wait
};

Step Text(std::string ascii) {
  return {Step::Kind::Text, ascii, ascii};
}
Step Text(std::string utf8, std::string cp437) {
  return {Step::Kind::Text, utf8, cp437};
}
Step Press(std::string key) {
  return {Step::Kind::Key, key};
}
Step Wait(unsigned ms) {
  return {Step::Kind::Wait, "", "", ms};
}

headless::Timeline TimelineOf(const std::vector<Step>& steps) {
  headless::Timeline timeline;
  timeline.Gap(30);
  for (const Step& step : steps) {
    if (step.kind == Step::Kind::Wait) timeline.After(step.ms);
    if (step.kind == Step::Kind::Text) timeline.Text(step.cp437);
    if (step.kind != Step::Kind::Key) continue;
    if (step.typed == "Return") timeline.Enter();
    if (step.typed == "BackSpace") timeline.Backspace();
    if (step.typed == "Left") timeline.Left();
    if (step.typed == "Delete") timeline.Delete();
    if (step.typed == "Up") timeline.Up();
    if (step.typed == "space") timeline.Key(' ');
  }
  return timeline;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(WindowSession, TypesAWholeApplication) {
  // The Artist form: eight general fields, four references, five questions,
  // with corrections made by Backspace, Left and Delete, and accented
  // letters, which come as their code page 437 codes and which the fields
  // do not take.
  const std::vector<Step> steps = {
      Wait(1500),
      Press("Return"),
      Wait(2200),
      Text("Jane Smiht"),
      Press("BackSpace"),
      Press("BackSpace"),
      Text("th"),
      Press("Return"),
      Text("AB"),
      Press("Return"),
      Text("Pixxel"),
      Press("Left"),
      Press("Left"),
      Press("Left"),
      Press("Delete"),
      Press("Return"),
      Text("12 Rue de la Paix"),
      Press("Return"),
      Text("Montr\xC3\xA9"
           "al/QC/H2X/Canada",
           "Montr\x82"
           "al/QC/H2X/Canada"),
      Press("Return"),
      Text("+1 514 555 0101"),
      Press("Return"),
      Text("+1 514 555 0102"),
      Press("Return"),
      Text("1976, 18"),
      Press("Return"),
      Text("Zo\xC3\xAB, Bj\xC3\xB6rn", "Zo\x89, Bj\x94rn"),
      Press("Return"),
      Text("The Ice Palace"),
      Press("Return"),
      Text("Night Owl BBS"),
      Press("Return"),
      Text("Stardust"),
      Press("Return"),
      Text("ANSi and ASCii art for ten years"),
      Press("Return"),
      Text("Blocks, shading, fonts"),
      Press("Return"),
      Text("PabloDraw"),
      Press("Return"),
      Text("TheDraw"),
      Press("Return"),
      Text("Two a month"),
      Press("Return"),
      // The finish screen, then back to the menu, and Exit.
      Wait(2500),
      Press("space"),
      Wait(2500),
      Press("Up"),
      Press("Return"),
  };
  const headless::Result expected = headless::Run(TimelineOf(steps), RunProgram);
  ASSERT_EQ(expected.outcome, headless::Outcome::Exited);
  ASSERT_TRUE(expected.files.contains("AB-ART.APP"));

  Start();
  for (const Step& step : steps) {
    if (step.kind == Step::Kind::Wait) Pause(std::chrono::milliseconds(step.ms));
    if (step.kind == Step::Kind::Text) Type(step.typed);
    if (step.kind == Step::Kind::Key) Key(step.typed);
  }
  EXPECT_EQ(Ended(10s), expected.status);
  EXPECT_EQ(ReadFile(directory_ / "AB-ART.APP"), expected.files.at("AB-ART.APP"));
}

class MenuOnAdapter : public WindowSession, public ::testing::WithParamInterface<pc::Adapter> {};

TEST_P(MenuOnAdapter, ShowsTheRasterisersPictureTwiceItsSize) {
  const pc::Adapter adapter = GetParam();
  Start({"--adapter=" + std::string(pc::AdapterName(adapter))});
  const IdleMenu menu(adapter, kMenuSettled, kMenuSettled + kShimmerRounds);
  Pause(2s);
  for (int shot = 0; shot < 3; ++shot) {
    const drawing::Picture screenshot = Screenshot();
    ASSERT_EQ(screenshot.width, 2 * kPicture.width);
    ASSERT_EQ(screenshot.height, 2 * kPicture.height);
    const drawing::Picture dots = Shrink(screenshot, 2, 2);
    ASSERT_FALSE(dots.pixels.empty()) << "dots not drawn 2x2: " << Keep(screenshot, "uneven");
    EXPECT_TRUE(menu.Shows(dots)) << menu.FewestDifferences(dots) << " dots differ from the "
                                  << menu.size()
                                  << " pictures of the menu: " << Keep(screenshot, "menu");
    Pause(300ms);
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, MenuOnAdapter,
                         ::testing::Values(pc::Adapter::Vga, pc::Adapter::Cga, pc::Adapter::Mda),
                         [](const ::testing::TestParamInfo<pc::Adapter>& adapter) {
                           return std::string(pc::AdapterName(adapter.param));
                         });

TEST_F(WindowSession, ScreenChangeFadesThroughBlack) {
  Start();
  Pause(2s);
  const double before = Brightness(Screenshot());
  Key("Return");
  std::vector<double> during;
  const auto end = std::chrono::steady_clock::now() + 2500ms;
  while (std::chrono::steady_clock::now() < end) during.push_back(Brightness(Screenshot()));

  ASSERT_GT(before, 0);
  const auto darker = std::find_if(during.begin(), during.end(),
                                   [&](double b) { return b > before * 0.05 && b < before * 0.8; });
  EXPECT_NE(darker, during.end()) << "no screenshot on the way to black";
  // A screenshot can take a few frames on a loaded host, so the darkest one
  // seen is only known to be well on the way to black, not black itself.
  EXPECT_LT(*std::min_element(during.begin(), during.end()), before * 0.25) << "never near black";
  EXPECT_GT(during.back(), before * 0.2) << "the form did not fade in";
}

TEST_F(WindowSession, ResizedWindowIsRedrawnWhole) {
  struct Case {
    Size window;
    Rect picture;  // where the picture is to be, at a whole multiple
  };
  const std::vector<Case> cases = {
      {{1600, 1000}, {80, 100, 1440, 800}},
      {{800, 450}, {40, 25, 720, 400}},
      {{1500, 820}, {30, 10, 1440, 800}},
  };
  Start();
  const IdleMenu menu(pc::Adapter::Vga, kMenuSettled, kMenuSettled + kShimmerRounds);
  Pause(1500ms);
  // All of a window must be on the screen for the server to give its picture.
  ASSERT_TRUE(Xdotool(*server_, {"windowmove", std::to_string(*window_), "0", "0"}));
  for (const Case& c : cases) {
    ASSERT_TRUE(
        Xdotool(*server_, {"windowsize", std::to_string(*window_), std::to_string(c.window.width),
                           std::to_string(c.window.height)}));
    Pause(500ms);
    const drawing::Picture screenshot = Screenshot();
    ASSERT_EQ(screenshot.width, c.window.width);
    ASSERT_EQ(screenshot.height, c.window.height);
    const int factor = c.picture.width / kPicture.width;
    const drawing::Picture dots =
        Shrink(Crop(screenshot, c.picture.x, c.picture.y, c.picture.width, c.picture.height),
               factor, factor);
    EXPECT_TRUE(menu.Shows(dots)) << Keep(screenshot, "resized");
    // Around the picture, nothing but black.
    drawing::Picture around = screenshot;
    for (int y = c.picture.y; y < c.picture.y + c.picture.height; ++y) {
      for (int x = c.picture.x; x < c.picture.x + c.picture.width; ++x) {
        around.pixels[static_cast<std::size_t>(y * around.width + x)] = {};
      }
    }
    EXPECT_EQ(Brightness(around), 0) << Keep(screenshot, "smeared");
  }
}

TEST_F(WindowSession, AltEnterTurnsFullscreenOnAndOff) {
  Start();
  Pause(1500ms);
  const Size windowed = server_->SizeOf(*window_);
  Key("alt+Return");
  ASSERT_EQ(server_->ServeFullscreenRequest(*window_, 2s), true);
  Pause(500ms);
  const drawing::Picture fullscreen = Screenshot();
  ASSERT_EQ(fullscreen.width, kScreen.width);
  // 1600x1200 holds the picture twice its size, centred.
  const drawing::Picture dots = Shrink(Crop(fullscreen, 80, 200, 1440, 800), 2, 2);
  EXPECT_GT(Brightness(dots), 0) << Keep(fullscreen, "fullscreen");
  Key("alt+Return");
  ASSERT_EQ(server_->ServeFullscreenRequest(*window_, 2s), false);
  Pause(300ms);
  EXPECT_EQ(server_->SizeOf(*window_), windowed);
}

TEST_F(WindowSession, FourByThreeStretchesThePictureToTheMonitorsShape) {
  Start({"--scale=4:3"});
  Pause(2s);
  const drawing::Picture screenshot = Screenshot();
  // 1440x1080 fits the 1600x1200 screen: dots enlarged 2x3, then fitted.
  ASSERT_EQ(screenshot.width, 1440);
  ASSERT_EQ(screenshot.height, 1080);
  // The logo above the menu entries does not shimmer: compare it with the
  // rasteriser's picture put through the same scaling.
  const IdleMenu menu(pc::Adapter::Vga, kMenuSettled, kMenuSettled + 50'000'000);
  const drawing::Picture expected = ScaleLinear(Enlarge(menu.Picture(0), 2, 3), 1440, 1080);
  constexpr int kLogoHeight = 1080 * 12 / 25;
  EXPECT_LT(DifferingShare(Crop(screenshot, 0, 0, 1440, kLogoHeight),
                           Crop(expected, 0, 0, 1440, kLogoHeight), 3),
            0.001)
      << Keep(screenshot, "aspect");
}

TEST_F(WindowSession, BreaksOffWithStatus255) {
  struct Case {
    std::string name;
    std::string keys;  // empty: close the window
  };
  const std::vector<Case> cases = {
      {"Ctrl-C", "ctrl+c"},
      {"Ctrl-Break", "ctrl+Pause"},
      {"closing the window", ""},
  };
  for (const Case& c : cases) {
    Start();
    Pause(1500ms);
    if (c.keys.empty()) {
      server_->Close(*window_);
    } else {
      Key(c.keys);
    }
    EXPECT_EQ(Ended(5s), 255) << c.name;
    program_.reset();
  }
}

}  // namespace
}  // namespace window::testing
