#include "platform/door/drop_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace door {

namespace {

// Far more than the 52 lines of the longest form ever take.
constexpr std::size_t kLongestDropFile = 16 * 1024;
// Numbers of more digits than this are no record, handle or time a board gives.
constexpr std::size_t kMostDigits = 9;
// The boards that write drop files keep each field in a string of at most
// 255 characters; the 52 lines of a DOOR.SYS that long still fit in what
// is read, so a line cut off there is always one too long.
constexpr std::size_t kLongestLine = 255;
// Longest node shown in the board's log.
constexpr std::size_t kLongestNode = 16;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view field) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// A name as the door shows it: without control characters (a stray CR of
// a line end, an escape) and the blanks around it.
std::string Name(std::string_view field) {
  std::string name;
  for (const char c : field) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code != 0x7F) name += c;
  }
  return std::string(Trimmed(name));
}

// A number of digits only: no sign, no blanks inside, nothing after it.
std::optional<std::uint64_t> Number(std::string_view field) {
  field = Trimmed(field);
  if (field.empty() || field.size() > kMostDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// The field as it can stand in a one-line message.
std::string Printable(std::string_view field) {
  std::string text;
  for (const char c : field) text += c >= 0x20 && c < 0x7F ? c : '?';
  return text;
}

// Refuses a line of the first `count` that is longer than any a board writes.
bool LinesFit(const std::vector<std::string_view>& lines, std::size_t count, std::string_view form,
              std::string& error) {
  for (std::size_t i = 0; i < std::min(count, lines.size()); ++i) {
    if (lines[i].size() > kLongestLine) {
      error = "line " + std::to_string(i + 1) + " of " + std::string(form) +
              " is too long (more than " + std::to_string(kLongestLine) + " characters)";
      return false;
    }
  }
  return true;
}

bool TakeNumber(std::string_view field, std::string_view what, std::uint64_t& value,
                std::string& error) {
  const auto number = Number(field);
  if (!number) {
    error = std::string(what) + " is not a number: '" + Printable(field) + "'";
    return false;
  }
  value = *number;
  return true;
}

// DOOR32.SYS: comm type, handle, baud, board, user record, real name,
// handle, security level, minutes left, emulation, node.
std::optional<DropFile> ParseDoor32(const std::vector<std::string_view>& lines,
                                    std::string& error) {
  constexpr std::size_t kLines = 11;
  if (!LinesFit(lines, kLines, "DOOR32.SYS", error)) return std::nullopt;
  if (lines.size() < kLines) {
    error = "DOOR32.SYS has " + std::to_string(lines.size()) + " lines, not 11";
    return std::nullopt;
  }
  DropFile drop;
  std::uint64_t comm = 0, handle = 0, minutes = 0;
  if (!TakeNumber(lines[0], "the comm type", comm, error) ||
      !TakeNumber(lines[1], "the comm handle", handle, error) ||
      !TakeNumber(lines[4], "the user record", drop.userRecord, error) ||
      !TakeNumber(lines[8], "the minutes left", minutes, error)) {
    return std::nullopt;
  }
  if (comm > 2) {
    error = "unknown comm type " + std::to_string(comm) + " (0 local, 1 serial, 2 socket)";
    return std::nullopt;
  }
  drop.local = comm == 0;
  if (comm == 2) {
    drop.line = Line::Socket;
    drop.socket = static_cast<int>(handle);
  }
  drop.realName = Name(lines[5]);
  drop.handle = Name(lines[6]);
  drop.secondsLeft = minutes * 60;
  drop.node = Printable(Trimmed(lines[10])).substr(0, kLongestNode);
  return drop;
}

// DOOR.SYS: port ("COM0:" local), ..., the node on line 4, the user's name on line 10, seconds
// and minutes left on 18 and 19, the user record on 26, and in the 52-line
// form the alias on 36.
std::optional<DropFile> ParseDoorSys(const std::vector<std::string_view>& lines,
                                     std::string& error) {
  constexpr std::size_t kOldLines = 31;
  constexpr std::size_t kLines = 52;
  if (!LinesFit(lines, kLines, "DOOR.SYS", error)) return std::nullopt;
  if (lines.size() < kOldLines) {
    error = "DOOR.SYS has " + std::to_string(lines.size()) + " lines, not 31 or 52";
    return std::nullopt;
  }
  DropFile drop;
  std::uint64_t seconds = 0, minutes = 0;
  if (!TakeNumber(lines[17], "the seconds left", seconds, error) ||
      !TakeNumber(lines[18], "the minutes left", minutes, error) ||
      !TakeNumber(lines[25], "the user record", drop.userRecord, error)) {
    return std::nullopt;
  }
  drop.node = Printable(Trimmed(lines[3])).substr(0, kLongestNode);
  drop.realName = Name(lines[9]);
  if (lines.size() >= kLines) drop.handle = Name(lines[35]);
  // The seconds are the finer count; a board that leaves them 0 gives minutes.
  drop.secondsLeft = seconds != 0 ? seconds : minutes * 60;
  return drop;
}

bool IsDoorSysPort(std::string_view line) {
  line = Trimmed(line);
  if (line.size() < 5 || !line.starts_with("COM") || !line.ends_with(':')) return false;
  return Number(line.substr(3, line.size() - 4)).has_value();
}

}  // namespace

std::optional<DropFile> ParseDropFile(std::string_view text, std::string& error) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty()) {
    error = "the drop file is empty";
    return std::nullopt;
  }
  if (IsDoorSysPort(lines[0])) {
    auto drop = ParseDoorSys(lines, error);
    if (drop) drop->local = Trimmed(lines[0]) == "COM0:";
    return drop;
  }
  return ParseDoor32(lines, error);
}

std::optional<DropFile> ReadDropFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot read the drop file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  std::array<char, 4096> buffer{};
  while (text.size() < kLongestDropFile) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read the drop file " + path + ": " + std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ParseDropFile(text, error);
}

}  // namespace door
