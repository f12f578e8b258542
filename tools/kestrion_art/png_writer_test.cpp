/*
 * Writes small pictures with WritePng and reads them back with ReadPng, so the two are checked
 * against each other.
 */
#include "tools/kestrion_art/png_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/kestrion_art/png_reader.h"
#include "tools/kestrion_art/testing/exported_art.h"

namespace {

TEST(PngWriterTest, PictureReadsBackDotForDot) {
  // Width and height differ, so swapping them would show. The 21 pixels are all distinct and their
  // channels follow different rules, so a mixed-up order of pixels or channels would show too.
  drawing::Picture picture{7, 3, {}};
  for (int i = 0; i < 21; ++i) {
    picture.pixels.push_back(pc::Rgb{static_cast<std::uint8_t>(i * 12),
                                     static_cast<std::uint8_t>(255 - i),
                                     static_cast<std::uint8_t>(i % 2 * 200)});
  }
  const std::filesystem::path path = ScratchDirectory() / "round-trip.png";
  WritePng(path, picture);
  const drawing::Picture read = ReadPng(path);
  EXPECT_EQ(read.width, 7);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.pixels, picture.pixels);
}

TEST(PngWriterTest, UnwritablePathThrows) {
  const drawing::Picture picture{1, 1, {pc::Rgb{}}};
  // The parent directory is not created, so opening the file fails.
  EXPECT_THROW(WritePng(ScratchDirectory() / "no-such-directory" / "x.png", picture),
               std::runtime_error);
}

}  // namespace
