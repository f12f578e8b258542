/*
 * Checks the encoded record byte by byte at fixed offsets, first with fields that fit and then
 * with text that is too long. The offsets are written out here and not taken from the encoder, so
 * a field that moves is caught.
 */
#include "tools/kestrion_art/sauce.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns the whole field with its padding, zeros included, so the tests see how it was filled.
std::string Field(const std::array<std::uint8_t, kSauceBytes>& record, std::size_t at,
                  std::size_t width) {
  return std::string(record.begin() + static_cast<std::ptrdiff_t>(at),
                     record.begin() + static_cast<std::ptrdiff_t>(at + width));
}

TEST(SauceTest, FieldsSitAtTheirOffsetsPaddedAndLittleEndian) {
  // The bytes within the larger numbers differ from one another, so a wrong byte order cannot go
  // unnoticed.
  const Sauce sauce{.title = "mainmenu",
                    .author = "someone",
                    .group = "kESTRiON",
                    .date = "19940704",
                    .fileSize = 0x01020304,
                    .dataType = 1,
                    .fileType = 1,
                    .tInfo = {80, 25, 0x0A0B, 0x0C0D},
                    .comments = 3,
                    .flags = 0x0C,
                    .tInfoS = "IBM VGA"};
  const auto record = EncodeSauce(sauce);
  EXPECT_EQ(Field(record, 0, 7), "SAUCE00");
  EXPECT_EQ(Field(record, 7, 35), "mainmenu" + std::string(27, ' '));
  EXPECT_EQ(Field(record, 42, 20), "someone" + std::string(13, ' '));
  EXPECT_EQ(Field(record, 62, 20), "kESTRiON" + std::string(12, ' '));
  EXPECT_EQ(Field(record, 82, 8), "19940704");
  // Bytes 90 to 105: the size, the two types, four words, then the comment count and flags.
  const std::vector<std::uint8_t> numbers(record.begin() + 90, record.begin() + 106);
  EXPECT_EQ(numbers, (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01, 1, 1, 80, 0, 25, 0, 0x0B,
                                                0x0A, 0x0D, 0x0C, 3, 0x0C}));
  EXPECT_EQ(Field(record, 106, 22), "IBM VGA" + std::string(15, '\0'));
}

TEST(SauceTest, TextLongerThanItsFieldIsCut) {
  Sauce sauce;
  sauce.title = std::string(40, 't');
  sauce.date = "1994070412";
  sauce.tInfoS = std::string(30, 'f');
  const auto record = EncodeSauce(sauce);
  EXPECT_EQ(Field(record, 7, 35), std::string(35, 't'));
  // An author left empty still fills its 20 bytes with spaces, and the cut title before it has not
  // spilled over.
  EXPECT_EQ(Field(record, 42, 20), std::string(20, ' '));
  EXPECT_EQ(Field(record, 82, 8), "19940704");
  EXPECT_EQ(Field(record, 106, 22), std::string(22, 'f'));
}

}  // namespace
