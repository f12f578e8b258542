#pragma once

#include <array>
#include <cstdint>
#include <string>

// The SAUCE record that text-art files carry after their data and a 1Ah
// byte, describing the data to viewers.
struct Sauce {
  std::string title;           // up to 35 characters
  std::string author;          // up to 20
  std::string group;           // up to 20
  std::string date;            // CCYYMMDD
  std::uint32_t fileSize = 0;  // bytes of data before the 1Ah
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::array<std::uint16_t, 4> tInfo{};
  std::uint8_t comments = 0;
  std::uint8_t flags = 0;
  std::string tInfoS;  // up to 22 characters, e.g. the font name
};

inline constexpr std::size_t kSauceBytes = 128;

// The 128 bytes of the record: text fields padded with spaces, TInfoS with
// zeros, numbers little-endian. Text longer than its field is cut.
std::array<std::uint8_t, kSauceBytes> EncodeSauce(const Sauce& sauce);
