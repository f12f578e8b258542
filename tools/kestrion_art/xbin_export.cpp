/*
 * Writes header, palette, font and cells back to back; each part has a fixed size, so their order
 * alone fixes the offsets.
 */
#include "tools/kestrion_art/xbin_export.h"

#include <array>

namespace {

constexpr std::uint8_t kHasPalette = 1 << 0;
constexpr std::uint8_t kHasFont = 1 << 1;

// The 6-bit DAC component behind an 8-bit intensity; pc::DacTo8Bit rounds,
// so rounding back finds the component exactly.
std::uint8_t SixBit(std::uint8_t intensity) {
  // Adding 127 rounds to the nearest: component 32 shows as 130, and (130 * 63 + 127) / 255 gives
  // 32 again.
  return static_cast<std::uint8_t>((intensity * 63 + 127) / 255);
}

// Low byte first, so 80 columns become 50h 00h.
void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::vector<std::uint8_t> XBinFile(const pc::Frame& frame) {
  std::vector<std::uint8_t> file = {'X', 'B', 'I', 'N', 0x1A};
  PutWord(file, pc::kColumns);
  PutWord(file, pc::kRows);
  file.push_back(pc::kGlyphHeight);
  file.push_back(kHasPalette | kHasFont);
  for (const pc::Rgb& colour : pc::TextColours(frame)) {
    file.insert(file.end(), {SixBit(colour.r), SixBit(colour.g), SixBit(colour.b)});
  }
  file.insert(file.end(), frame.font.begin(), frame.font.end());
  file.insert(file.end(), frame.text.begin(), frame.text.end());
  return file;
}
