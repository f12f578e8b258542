/*
 * Lays out the record front to back: RecordWriter keeps the position and EncodeSauce calls it once
 * per field or number. The order of those calls is the file format, so moving one shifts what
 * follows it.
 */
#include "tools/kestrion_art/sauce.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

class RecordWriter {
 public:
  explicit RecordWriter(std::span<std::uint8_t, kSauceBytes> out) : out_(out) {}

  // Moves on by the full width however short or long the text is, so later fields keep their
  // offsets.
  void Text(std::string_view text, std::size_t width, std::uint8_t pad) {
    const std::size_t length = std::min(text.size(), width);
    std::copy_n(text.begin(), length, out_.begin() + static_cast<std::ptrdiff_t>(at_));
    std::fill_n(out_.begin() + static_cast<std::ptrdiff_t>(at_ + length), width - length, pad);
    at_ += width;
  }
  void Byte(std::uint8_t value) { out_[at_++] = value; }
  // Low byte first. Long builds on this, so 0x01020304 is written as 04 03 02 01.
  void Word(std::uint16_t value) {
    Byte(static_cast<std::uint8_t>(value));
    Byte(static_cast<std::uint8_t>(value >> 8));
  }
  void Long(std::uint32_t value) {
    Word(static_cast<std::uint16_t>(value));
    Word(static_cast<std::uint16_t>(value >> 16));
  }

 private:
  std::span<std::uint8_t, kSauceBytes> out_;
  std::size_t at_ = 0;
};

}  // namespace

std::array<std::uint8_t, kSauceBytes> EncodeSauce(const Sauce& sauce) {
  std::array<std::uint8_t, kSauceBytes> record{};
  RecordWriter writer(record);
  // The text fields up to the date take 90 bytes, the numbers 16 and the last text 22, which fills
  // the 128 exactly.
  writer.Text("SAUCE00", 7, ' ');
  writer.Text(sauce.title, 35, ' ');
  writer.Text(sauce.author, 20, ' ');
  writer.Text(sauce.group, 20, ' ');
  writer.Text(sauce.date, 8, ' ');
  writer.Long(sauce.fileSize);
  writer.Byte(sauce.dataType);
  writer.Byte(sauce.fileType);
  for (std::uint16_t info : sauce.tInfo) writer.Word(info);
  writer.Byte(sauce.comments);
  writer.Byte(sauce.flags);
  writer.Text(sauce.tInfoS, 22, 0);
  return record;
}
