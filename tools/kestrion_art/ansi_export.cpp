/*
 * Turns a screen of code and attribute pairs into a byte stream for ANSi viewers. AnsiFile writes
 * each character as it is and puts an escape from SelectGraphicRendition before it only when the
 * attribute changes. A reset, the end-of-file byte and the encoded SAUCE record follow the last
 * cell.
 */
#include "tools/kestrion_art/ansi_export.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/pc/frame.h"
#include "tools/kestrion_art/sauce.h"

namespace {

// ANSI numbers colours red = 1, green = 2, blue = 4; the PC's attribute
// bits run blue = 1, green = 2, red = 4.
constexpr std::array<char, 8> kAnsiColour = {'0', '4', '2', '6', '1', '5', '3', '7'};

constexpr std::uint8_t kSauceDataCharacter = 1;
constexpr std::uint8_t kSauceFileAnsi = 1;
constexpr std::uint8_t kNineDotSpacing = 2 << 1;
constexpr std::uint8_t kLegacyAspect = 1 << 3;
// iCE colours stay off: in mode 3 attribute bit 7 blinks, so backgrounds
// 8-15 never show and SGR 5 means blink, as it does here.

bool IsAnsiControl(std::uint8_t code) {
  return code == '\t' || code == '\n' || code == '\r' || code == 0x1A || code == 0x1B;
}

// Starts from a reset because bold and blink would otherwise carry over from the cell before.
// Attribute 1Eh has the bright bit, foreground 6 and background 1, and gives ESC[0;1;33;44m.
std::string SelectGraphicRendition(std::uint8_t attribute) {
  std::string sgr = "\x1B[0;";
  if ((attribute & 0x08) != 0) sgr += "1;";
  if ((attribute & 0x80) != 0) sgr += "5;";
  sgr += '3';
  sgr += kAnsiColour[attribute & 0x07];
  sgr += ";4";
  sgr += kAnsiColour[(attribute >> 4) & 0x07];
  sgr += 'm';
  return sgr;
}

}  // namespace

std::vector<std::uint8_t> AnsiFile(const ScreenImage& image, std::string_view title,
                                   std::string_view date) {
  std::vector<std::uint8_t> file;
  // No attribute byte equals -1, so the first cell always writes its colours.
  int current = -1;
  for (std::size_t at = 0; at < image.size(); at += 2) {
    const std::uint8_t code = image[at];
    const std::uint8_t attribute = image[at + 1];
    if (IsAnsiControl(code)) {
      // Each cell takes two bytes: offset 330 is cell 165, reported as row 3 column 6.
      const std::size_t cell = at / 2;
      throw std::invalid_argument("row " + std::to_string(cell / pc::kColumns + 1) + " column " +
                                  std::to_string(cell % pc::kColumns + 1) + " holds code " +
                                  std::to_string(code) + ", which ANSi cannot carry");
    }
    if (attribute != current) {
      const std::string sgr = SelectGraphicRendition(attribute);
      file.insert(file.end(), sgr.begin(), sgr.end());
      current = attribute;
    }
    file.push_back(code);
  }
  const std::string_view reset = "\x1B[0m";
  file.insert(file.end(), reset.begin(), reset.end());

  Sauce sauce{.title = std::string(title),
              .author = "",
              .group = "",
              .date = std::string(date),
              .fileSize = static_cast<std::uint32_t>(file.size()),
              .dataType = kSauceDataCharacter,
              .fileType = kSauceFileAnsi,
              .tInfo = {pc::kColumns, pc::kRows, 0, 0},
              .comments = 0,
              .flags = kNineDotSpacing | kLegacyAspect,
              .tInfoS = "IBM VGA"};
  file.push_back(0x1A);
  const auto record = EncodeSauce(sauce);
  file.insert(file.end(), record.begin(), record.end());
  return file;
}
