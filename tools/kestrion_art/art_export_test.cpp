#include "tools/kestrion_art/art_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/pc/rasteriser.h"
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

std::set<std::string> FilesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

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
    const pc::Picture png = ReadPng(ExportedArt() / (name + ".png"));
    EXPECT_EQ(png.width, 720) << name;
    EXPECT_EQ(png.height, 400) << name;
    EXPECT_EQ(png.pixels, pc::Rasterise(ScreenFrame(*screen.image), pc::CellWidth::Nine).pixels)
        << name;
  }
}

TEST(ArtExportTest, FontSheetsShowBothFonts) {
  EXPECT_EQ(ReadPng(ExportedArt() / "ScreenFont.png").pixels, FontSheet(ScreenFont).pixels);
  EXPECT_EQ(ReadPng(ExportedArt() / "RomFont.png").pixels, FontSheet(pc::RomFont()).pixels);
}

TEST(ArtExportTest, DirectoryThatCannotBeMadeThrows) {
  const fs::path file = ScratchDirectory() / "plain-file";
  std::ofstream(file) << "not a directory";
  EXPECT_THROW(ExportArt(file / "art", kExportDate), std::runtime_error);
}

TEST(ArtCommandTest, ExportsIntoTheNamedDirectoryDatedToday) {
  const fs::path out = ScratchDirectory() / "command";
  ASSERT_EQ(tests::RunToEnd({.argv = {KESTRION_ART, out.string()}}), 0);
  EXPECT_EQ(FilesIn(out), FilesIn(ExportedArt()));
  const std::vector<std::uint8_t> ans = ReadBytes(out / "commfnsh.ans");
  const std::string date(ans.end() - 128 + 82, ans.end() - 128 + 90);
  EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
  EXPECT_GE(date, "2024");
}

TEST(ArtCommandTest, WithoutADirectoryPrintsUsage) {
  EXPECT_EQ(tests::RunToEnd({.argv = {KESTRION_ART}}), 2);
}

}  // namespace
