// ansilove, an independent text-art renderer, checks the exported files and
// the rasteriser: it must draw our XBin exactly as we draw 8-dot cells, our
// BIN as we would with its own font and colours, and our ANSi as our BIN.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/drawing/rasteriser.h"
#include "tests/testing/child_process.h"
#include "tools/kestrion_art/built_in_screens.h"
#include "tools/kestrion_art/png_reader.h"
#include "tools/kestrion_art/screen_frame.h"
#include "tools/kestrion_art/testing/exported_art.h"

namespace {

// Pictures of different size count as differing in all the pixels of both, so a wrong size cannot
// pass for a match and no index runs past the shorter one.
std::size_t DifferingPixels(const drawing::Picture& a, const drawing::Picture& b) {
  if (a.width != b.width || a.height != b.height) return a.pixels.size() + b.pixels.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

pc::Rgb PixelAt(const drawing::Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

// ansilove's own font and fixed colours, read off its rendering of a BIN
// holding every code (white on black) and every background colour.
struct AnsiloveLook {
  std::array<std::uint8_t, pc::kFontBytes> font{};
  std::array<pc::Rgb, 16> colours{};
};

// Fixture for tests that run the external program. A skip in SetUp keeps the test body from
// running, so a machine without ansilove reports skips, not failures.
class AnsiloveTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!tests::OnPath("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  }

  // Puts the caller's options between the command and the file names. The output keeps the input's
  // extension, as in mainmenu.bin.ansilove.png, so the pictures of one screen's .bin and .ans do
  // not overwrite each other. The exit status is checked before the PNG is read, so a failed run
  // is reported as such.
  static drawing::Picture Render(std::vector<std::string> arguments,
                                 const std::filesystem::path& input) {
    const std::filesystem::path output =
        ScratchDirectory() / (input.filename().string() + ".ansilove.png");
    arguments.insert(arguments.begin(), {"ansilove", "-q"});
    arguments.insert(arguments.end(), {"-o", output.string(), input.string()});
    if (tests::RunToEnd({.argv = arguments}) != 0)
      throw std::runtime_error("ansilove failed on " + input.string());
    return ReadPng(output);
  }

  // Draws a made-up screen and measures the result. Cells 0-255 hold the codes in bright white on
  // black, cells 256-271 are spaces on backgrounds 0-15, and the rest is black.
  static AnsiloveLook ReadAnsiloveLook() {
    ScreenImage sample{};
    for (std::size_t cell = 0; cell < 2000; ++cell) {
      sample[cell * 2] = cell < 256 ? static_cast<std::uint8_t>(cell) : ' ';
      sample[cell * 2 + 1] = cell < 256   ? 0x0F
                             : cell < 272 ? static_cast<std::uint8_t>(cell - 256) << 4
                                          : 0;
    }
    const std::filesystem::path path = ScratchDirectory() / "sample.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(sample.data()), 4000);
    // With -i the top attribute bit selects a bright background instead of blinking, which
    // backgrounds 8-15 of the sample need.
    const drawing::Picture picture = Render({"-c", "80", "-b", "9", "-i"}, path);

    AnsiloveLook look;
    // Takes the top left pixel of each background cell. Cell 256 is row 3, column 16, so colour 0
    // is read at x = 144, y = 48.
    for (int i = 0; i < 16; ++i)
      look.colours[i] = PixelAt(picture, (256 + i) % 80 * 9, (256 + i) / 80 * 16);
    for (int code = 0; code < 256; ++code) {
      for (int line = 0; line < 16; ++line) {
        std::uint8_t dots = 0;
        for (int dot = 0; dot < 8; ++dot) {
          // Compares with bright white, so the colours must have been read before the font. Code
          // 200 is at column 40, row 2, which starts at x = 360, y = 32. The ninth pixel column of
          // a cell is not part of the stored glyph and is not read.
          if (PixelAt(picture, code % 80 * 9 + dot, code / 80 * 16 + line) == look.colours[15])
            dots |= 0x80 >> dot;
        }
        look.font[static_cast<std::size_t>(code * 16 + line)] = dots;
      }
    }
    return look;
  }
};

// The XBin brings its own font and colours, so no options are passed and our frame is used
// unchanged.
TEST_F(AnsiloveTest, XBinIsDrawnAsOurEightDotPicture) {
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const drawing::Picture theirs = Render({}, ExportedArt() / (name + ".xb"));
    const drawing::Picture ours =
        drawing::Rasterise(ScreenFrame(*screen.image), drawing::CellWidth::Eight);
    EXPECT_EQ(theirs.width, 640) << name;
    EXPECT_EQ(theirs.height, 400) << name;
    EXPECT_EQ(DifferingPixels(theirs, ours), 0u) << name;
  }
}

TEST_F(AnsiloveTest, BinIsDrawnAsWeDrawItInAnsilovesFontAndColours) {
  const AnsiloveLook look = ReadAnsiloveLook();
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const drawing::Picture theirs =
        Render({"-c", "80", "-b", "9", "-i"}, ExportedArt() / (name + ".bin"));
    // Our frame of the screen, in ansilove's font and colours.
    pc::Frame frame = ScreenFrame(*screen.image);
    frame.font = look.font;
    // The palette maps each colour number to itself, so DAC entry i alone decides colour i.
    // Scaling to 6 bits turns 255 into 63, 170 into 42 and 85 into 21.
    for (std::uint8_t i = 0; i < 16; ++i) {
      frame.attributePalette[i] = i;
      const pc::Rgb& c = look.colours[i];
      frame.dac[i] = pc::DacEntry{static_cast<std::uint8_t>(c.r * 63 / 255),
                                  static_cast<std::uint8_t>(c.g * 63 / 255),
                                  static_cast<std::uint8_t>(c.b * 63 / 255)};
    }
    // Division drops fractions, so this makes sure that the colours survive the trip through 6
    // bits. Otherwise the pixel counts below would blame the drawing for a rounding difference.
    ASSERT_EQ(pc::TextColours(frame), look.colours) << "ansilove's colours are 6-bit DAC colours";
    EXPECT_EQ(DifferingPixels(theirs, drawing::Rasterise(frame, drawing::CellWidth::Nine)), 0u)
        << name;
  }
}

// Neither call passes -i, unlike the BIN test above, so both files are drawn under the same
// setting for the top attribute bit.
TEST_F(AnsiloveTest, AnsiIsDrawnAsTheBinOfTheSameScreen) {
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const drawing::Picture ansi = Render({"-b", "9"}, ExportedArt() / (name + ".ans"));
    const drawing::Picture bin = Render({"-c", "80", "-b", "9"}, ExportedArt() / (name + ".bin"));
    EXPECT_EQ(ansi.width, 720) << name;
    EXPECT_EQ(ansi.height, 400) << name;
    EXPECT_EQ(DifferingPixels(ansi, bin), 0u) << name;
  }
}

}  // namespace
