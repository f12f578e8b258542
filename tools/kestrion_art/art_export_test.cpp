/*
 * Tests the export at two levels. The first group reads the shared exported files and compares
 * them with the images, pictures and fonts they came from. The second runs the real command as a
 * child process through RunArt, each time in a folder of its own, and checks its exit status, its
 * exact words and what it left behind.
 */
#include "tools/kestrion_art/art_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/drawing/rasteriser.h"
#include "platform/pc/rom_font.h"
#include "resources/font.h"
#include "tests/testing/child_process.h"
#include "tools/kestrion_art/built_in_screens.h"
#include "tools/kestrion_art/font_sheet.h"
#include "tools/kestrion_art/png_reader.h"
#include "tools/kestrion_art/screen_frame.h"
#include "tools/kestrion_art/testing/exported_art.h"

namespace {

namespace fs = std::filesystem;

// Names only, one level deep. A set makes comparisons independent of the order in which the
// directory is listed.
std::set<std::string> FilesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Compares the whole set, so a stray extra file fails the test as much as a missing one.
TEST(ArtExportTest, WritesFourFilesAScreenAndTwoFontSheets) {
  std::set<std::string> expected = {"ScreenFont.png", "RomFont.png"};
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    for (const char* extension : {".bin", ".xb", ".ans", ".png"}) {
      expected.insert(std::string(screen.identifier) + extension);
    }
  }
  EXPECT_EQ(FilesIn(ExportedArt()), expected);
}

TEST(ArtExportTest, BinIsExactlyTheBuiltInImage) {
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const std::vector<std::uint8_t> bin = ReadBytes(ExportedArt() / (name + ".bin"));
    EXPECT_EQ(bin, std::vector<std::uint8_t>(screen.image->begin(), screen.image->end())) << name;
  }
}

TEST(ArtExportTest, PngIsTheScreenAsTheVgaShowsIt) {
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const drawing::Picture png = ReadPng(ExportedArt() / (name + ".png"));
    EXPECT_EQ(png.width, 720) << name;
    EXPECT_EQ(png.height, 400) << name;
    EXPECT_EQ(png.pixels,
              drawing::Rasterise(ScreenFrame(*screen.image), drawing::CellWidth::Nine).pixels)
        << name;
  }
}

TEST(ArtExportTest, FontSheetsShowBothFonts) {
  EXPECT_EQ(ReadPng(ExportedArt() / "ScreenFont.png").pixels, FontSheet(ScreenFont).pixels);
  EXPECT_EQ(ReadPng(ExportedArt() / "RomFont.png").pixels, FontSheet(pc::RomFont()).pixels);
}

TEST(ArtExportTest, DirectoryThatCannotBeMadeThrows) {
  const fs::path file = ScratchDirectory() / "plain-file";
  // The temporary stream closes at the end of the statement, so the plain file is on disk before
  // ExportArt tries to make a directory beneath it.
  std::ofstream(file) << "not a directory";
  EXPECT_THROW(ExportArt(file / "art", kExportDate), std::runtime_error);
}

// A run of the command in a fresh folder of its own: its status, what it
// said on both streams, and what it left in the folder.
struct CommandRun {
  // Stays -1, which no expected status equals, if the child does not end in time.
  int status = -1;
  std::string said;
  std::set<std::string> left;
};

CommandRun RunArt(const std::string& name, const std::vector<std::string>& arguments) {
  const fs::path folder = ScratchDirectory() / name;
  fs::create_directories(folder);
  // The shell joins stderr to stdout, so one pipe catches both. The program's path becomes $0 and
  // the arguments $@, which passes them on unsplit, and exec makes the program's status the
  // child's own.
  std::vector<std::string> argv = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", KESTRION_ART};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  tests::ChildProcess child({.argv = argv, .directory = folder, .captureOutput = true});
  CommandRun run;
  // An empty string ends the loop. Lines keep their newline, so a blank line within the help text
  // is not taken for the end.
  for (std::string line; !(line = child.ReadLine(std::chrono::seconds(60))).empty();) {
    run.said += line;
  }
  run.status = child.Wait(std::chrono::seconds(60)).value_or(-1);
  run.left = FilesIn(folder);
  return run;
}

TEST(ArtCommandTest, ExportsIntoTheNamedDirectoryDatedTodayAndSaysWhere) {
  const CommandRun run = RunArt("command", {"art"});
  ASSERT_EQ(run.status, 0) << run.said;
  // The command was given the relative name art, so it lands in the run's own folder, yet the
  // message must show the absolute path.
  const fs::path out = ScratchDirectory() / "command" / "art";
  EXPECT_EQ(FilesIn(out), FilesIn(ExportedArt()));
  EXPECT_EQ(run.said,
            "kestrion-art: wrote " + std::to_string(FilesIn(ExportedArt()).size()) +
                " files (9 screens as .bin, .xb, .ans and .png, and 2 font sheets) into " +
                out.string() + "\n");
  const std::vector<std::uint8_t> ans = ReadBytes(out / "commfnsh.ans");
  // The record is the last 128 bytes of the file, and its date takes offsets 82 to 89.
  const std::string date(ans.end() - 128 + 82, ans.end() - 128 + 90);
  EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
  // Comparing as text works because digits with the year first sort in date order.
  EXPECT_GE(date, "2024");
}

TEST(ArtCommandTest, HelpPrintsTheUsageAndWritesNothing) {
  // --he is accepted because getopt_long takes an unambiguous start of a long option.
  for (const char* help : {"--help", "-h", "--he"}) {
    const CommandRun run = RunArt(std::string("help") + help, {help});
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(run.said.starts_with("Usage: kestrion-art [--help] DIR\n")) << run.said;
    EXPECT_TRUE(run.left.empty()) << help;
  }
}

TEST(ArtCommandTest, RefusesWhatItDoesNotTakeInOneLineWritingNothing) {
  // Each name doubles as the run's folder, so names must differ or one case would see another's
  // files. In -xh the unknown x is met before h, so the command refuses instead of showing help.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string said;
  } kCases[] = {
      {"nothing", {}, "no folder named"},
      {"misspelled", {"--hlep", "art"}, "unknown option '--hlep'"},
      {"option-after-folder", {"art", "--out"}, "unknown option '--out'"},
      {"short", {"-x", "art"}, "unknown option '-x'"},
      {"in-a-cluster", {"-xh", "art"}, "unknown option '-x'"},
      {"help-with-a-value", {"--help=yes", "art"}, "unknown option '--help=yes'"},
      {"two-folders", {"art", "more"}, "one folder only, not also 'more'"},
  };
  for (const auto& c : kCases) {
    const CommandRun run = RunArt(c.name, c.arguments);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.said, "kestrion-art: " + c.said + " (usage: kestrion-art [--help] DIR)\n")
        << c.name;
    EXPECT_TRUE(run.left.empty()) << c.name;
  }
}

// After -- an argument is a folder even if it starts with dashes, so --help is created and filled
// instead of printing the usage.
TEST(ArtCommandTest, AFolderNamedLikeAnOptionFollowsTheEndOfOptions) {
  const CommandRun run = RunArt("dashed", {"--", "--help"});
  EXPECT_EQ(run.status, 0) << run.said;
  EXPECT_EQ(run.left, std::set<std::string>{"--help"});
  EXPECT_EQ(FilesIn(ScratchDirectory() / "dashed" / "--help"), FilesIn(ExportedArt()));
}

}  // namespace
