/*
 * Checks the XBin writer by reading its output back with a small reader of its own. One test takes
 * the exported files from disk and compares them with the built-in screens. The other passes
 * made-up frames straight to the writer to cover the range of colour components.
 */
#include "tools/kestrion_art/xbin_export.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "resources/font.h"
#include "tools/kestrion_art/built_in_screens.h"
#include "tools/kestrion_art/screen_frame.h"
#include "tools/kestrion_art/testing/exported_art.h"

namespace {

// An uncompressed 80x25 XBin with palette and font, as a viewer reads it.
struct ReadXBin {
  std::uint8_t flags = 0;
  std::array<pc::DacEntry, 16> palette{};
  std::array<std::uint8_t, pc::kFontBytes> font{};
  ScreenImage cells{};
};

std::optional<ReadXBin> ReadXBinFile(const std::vector<std::uint8_t>& file) {
  constexpr std::size_t kHeader = 11, kPalette = 48;
  // The exact size rules out missing or trailing data and makes the offsets below valid: the
  // palette starts at 11, the font at 59.
  if (file.size() != kHeader + kPalette + pc::kFontBytes + 4000) return std::nullopt;
  if (std::string(file.begin(), file.begin() + 5) != "XBIN\x1A") return std::nullopt;
  // Low byte first; the shift binds tighter than the or.
  const int width = file[5] | file[6] << 8;
  const int height = file[7] | file[8] << 8;
  if (width != 80 || height != 25 || file[9] != 16) return std::nullopt;
  ReadXBin read;
  read.flags = file[10];
  auto at = file.begin() + kHeader;
  for (pc::DacEntry& colour : read.palette) {
    colour = pc::DacEntry{at[0], at[1], at[2]};
    at += 3;
  }
  std::copy_n(at, pc::kFontBytes, read.font.begin());
  std::copy_n(at + pc::kFontBytes, 4000, read.cells.begin());
  return read;
}

TEST(XBinExportTest, ExportedScreensReadBackToTheirCellsFontAndColours) {
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const auto read = ReadXBinFile(ReadBytes(ExportedArt() / (name + ".xb")));
    // Stops the test here, as the lines below dereference the optional.
    ASSERT_TRUE(read.has_value()) << name;
    EXPECT_EQ(read->flags, 0x03) << name << ": palette and font, uncompressed, blink mode";
    EXPECT_EQ(read->cells, *screen.image) << name;
    EXPECT_EQ(read->font, ScreenFont) << name;
    const auto colours = pc::TextColours(ScreenFrame(*screen.image));
    for (std::size_t i = 0; i < 16; ++i) {
      const pc::DacEntry& c = read->palette[i];
      // The file holds 6-bit components and the frame's colours are 8-bit, so the stored ones are
      // widened first.
      EXPECT_EQ((pc::Rgb{pc::DacTo8Bit(c.r), pc::DacTo8Bit(c.g), pc::DacTo8Bit(c.b)}), colours[i])
          << name << " colour " << i;
    }
  }
}

TEST(XBinExportTest, PaletteHoldsTheDacEntriesTheAttributeControllerSelects) {
  // Every 6-bit value, in entries the registers pick out of order.
  for (std::uint8_t base = 0; base < 64; base += 16) {
    pc::Frame frame;
    for (std::uint8_t i = 0; i < 16; ++i) {
      const std::uint8_t value = static_cast<std::uint8_t>(base + i);
      // Colour 0 selects entry 63 and colour 15 entry 48, so a writer that copied the first 16 DAC
      // entries would fail.
      frame.attributePalette[i] = static_cast<std::uint8_t>(63 - i);
      frame.dac[63 - i] = pc::DacEntry{value, static_cast<std::uint8_t>(63 - value),
                                       static_cast<std::uint8_t>(value / 2)};
    }
    const auto read = ReadXBinFile(XBinFile(frame));
    ASSERT_TRUE(read.has_value());
    for (std::size_t i = 0; i < 16; ++i) {
      // No conversion here: the trip from 6 bits to 8 and back must be exact.
      EXPECT_EQ(read->palette[i], frame.dac[63 - i]) << "colour " << i;
    }
  }
}

}  // namespace
