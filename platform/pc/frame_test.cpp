/*
 * Checks the sixteen text colours on each adapter, and the scaling of 6-bit components to 8 bits.
 * The VGA case reprograms a machine's DAC through its ports and compares snapshots taken before
 * and after; the other adapters get a Frame filled in by hand, so they test TextColours alone.
 */
#include "platform/pc/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/machine.h"

namespace pc {
namespace {

TEST(DacTo8Bit, RoundsToTheNearestIntensity) {
  // 31 and 32 show the rounding: (31 * 255 + 31) / 63 gives 125, and 32 gives 8191 / 63 = 130,
  // where plain truncation would give 129.
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> cases = {
      {0, 0}, {1, 4}, {21, 85}, {31, 125}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
  for (const auto& [six, eight] : cases) EXPECT_EQ(DacTo8Bit(six), eight) << int(six);
}

TEST(TextColours, VgaShowsTheDacThroughTheAttributeController) {
  Machine machine;
  const std::array<Rgb, 16> colours = TextColours(machine.Snapshot());
  EXPECT_EQ(colours[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(colours[1], (Rgb{0, 0, 170}));
  EXPECT_EQ(colours[6], (Rgb{170, 85, 0}));
  EXPECT_EQ(colours[7], (Rgb{170, 170, 170}));
  EXPECT_EQ(colours[8], (Rgb{85, 85, 85}));
  EXPECT_EQ(colours[12], (Rgb{255, 85, 85}));
  EXPECT_EQ(colours[15], (Rgb{255, 255, 255}));

  // Entry 6 is not shown by colour 6; entries 20 and 56 are.
  machine.OutPort(0x3C8, 6);
  // The index write picks the entry, so it must come before the red, green and blue data writes.
  for (const std::uint8_t v : {63, 0, 0}) machine.OutPort(0x3C9, v);
  machine.OutPort(0x3C8, 20);
  for (const std::uint8_t v : {1, 2, 3}) machine.OutPort(0x3C9, v);
  machine.OutPort(0x3C8, 56);
  for (const std::uint8_t v : {63, 32, 0}) machine.OutPort(0x3C9, v);
  const std::array<Rgb, 16> changed = TextColours(machine.Snapshot());
  // Palette register 6 holds 14h, which is 20, and register 8 holds 38h, which is 56. If the
  // registers were bypassed, colour 6 would show entry 6's full red instead.
  EXPECT_EQ(changed[6], (Rgb{4, 8, 12}));
  EXPECT_EQ(changed[8], (Rgb{255, 130, 0}));
  for (const int i : {0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15}) {
    EXPECT_EQ(changed[static_cast<std::size_t>(i)], colours[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(TextColours, EgaTakesTheRegistersAsItsOwnColours) {
  Frame frame;
  frame.adapter = Adapter::Ega;
  frame.attributePalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  frame.dac[1] = DacEntry{63, 63, 63};  // an EGA has no DAC to change
  const std::array<Rgb, 16> colours = TextColours(frame);
  EXPECT_EQ(colours[1], (Rgb{0, 0, 170}));
  EXPECT_EQ(colours[6], (Rgb{170, 85, 0}));
  EXPECT_EQ(colours[8], (Rgb{85, 85, 85}));
  EXPECT_EQ(colours[14], (Rgb{255, 255, 85}));
  frame.attributePalette[1] = 0x24;  // bright-ish red: r and R set
  // 24h sets bits 5 and 2, so red is 21 + 42 = 63, which scales to 255.
  EXPECT_EQ(TextColours(frame)[1], (Rgb{255, 0, 0}));
}

TEST(TextColours, CgaShowsTheRgbiColoursWhateverTheRegisters) {
  Frame frame;
  // The palette and DAC stay all zero, so colours read through them would come out black.
  frame.adapter = Adapter::Cga;
  const std::array<Rgb, 16> expected = {{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  EXPECT_EQ(TextColours(frame), expected);
}

TEST(TextColours, MdaShowsShadesOfGreen) {
  Frame frame;
  frame.adapter = Adapter::Mda;
  const std::array<Rgb, 16> colours = TextColours(frame);
  const Rgb black{}, normal{0x00, 0xAA, 0x00}, bright{0x55, 0xFF, 0x55};
  for (std::size_t i = 0; i < 16; ++i) {
    // Colour 8 has the intensity bit but no colour bits, so the test for black must come first.
    const Rgb expected = (i & 7) == 0 ? black : (i & 8) != 0 ? bright : normal;
    EXPECT_EQ(colours[i], expected) << i;
  }
}

}  // namespace
}  // namespace pc
