#include "platform/terminal/cursor_addressing.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace terminal {

namespace {

const std::array<const char*, 3> kSystemDirectories = {"/etc/terminfo", "/lib/terminfo",
                                                       "/usr/share/terminfo"};

// The compiled terminfo format: a header of six little-endian 16-bit
// numbers, the names, the booleans, the numbers (16 or 32 bits each), then
// the offsets of the strings, of which cursor_address is the eleventh.
constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
constexpr int kCursorAddress = 10;

int Short(const std::string& entry, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(entry[i]); };
  return static_cast<std::int16_t>(byte(at) | byte(at + 1) << 8);
}

// Whether the entry has cursor_address; nothing when it is not an entry.
std::optional<bool> HasCursorAddress(const std::string& entry) {
  constexpr std::size_t kHeader = 12;
  if (entry.size() < kHeader) return std::nullopt;
  const int magic = Short(entry, 0);
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) return std::nullopt;
  const int names = Short(entry, 2), booleans = Short(entry, 4), numbers = Short(entry, 6),
            strings = Short(entry, 8);
  if (names < 0 || booleans < 0 || numbers < 0 || strings < 0) return std::nullopt;
  if (strings <= kCursorAddress) return false;
  std::size_t at = kHeader + static_cast<std::size_t>(names + booleans);
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<std::size_t>(numbers) * (magic == kWideNumbersMagic ? 4 : 2);
  at += 2 * static_cast<std::size_t>(kCursorAddress);
  if (at + 2 > entry.size()) return std::nullopt;
  return Short(entry, at) >= 0;  // -1 absent, -2 cancelled
}

std::optional<std::string> ReadEntry(const std::filesystem::path& directory,
                                     std::string_view term) {
  // Entries are filed under their first letter, or its code in hexadecimal.
  static constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term.front());
  for (const std::string& folder :
       {std::string(1, term.front()), std::string{kHex[first >> 4], kHex[first & 0xF]}}) {
    std::ifstream file(directory / folder / std::string(term), std::ios::binary);
    if (file) return std::string(std::istreambuf_iterator<char>(file), {});
  }
  return std::nullopt;
}

}  // namespace

bool CanAddressCursor(std::string_view term,
                      const std::vector<std::filesystem::path>& terminfoDirectories) {
  if (term.empty() || term == "dumb") return false;
  // A name that could reach outside the terminfo folders names no entry.
  if (term.find('/') != std::string_view::npos || term.starts_with(".")) return true;
  for (const std::filesystem::path& directory : terminfoDirectories) {
    if (const auto entry = ReadEntry(directory, term)) {
      if (const auto has = HasCursorAddress(*entry)) return *has;
    }
  }
  return true;
}

std::vector<std::filesystem::path> TerminfoDirectories() {
  std::vector<std::filesystem::path> directories;
  const auto system = [&] {
    directories.insert(directories.end(), kSystemDirectories.begin(), kSystemDirectories.end());
  };
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0')
    directories.emplace_back(own);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    directories.push_back(std::filesystem::path(home) / ".terminfo");
  if (const char* listed = std::getenv("TERMINFO_DIRS"); listed != nullptr && *listed != '\0') {
    const std::string_view parts(listed);
    for (std::size_t start = 0; start <= parts.size();) {
      std::size_t end = parts.find(':', start);
      if (end == std::string_view::npos) end = parts.size();
      if (end == start)
        system();
      else
        directories.emplace_back(parts.substr(start, end - start));
      start = end + 1;
    }
  }
  system();
  return directories;
}

}  // namespace terminal
