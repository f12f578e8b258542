#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace door {

// How the board hands over its caller.
enum class Line : std::uint8_t {
  StandardStreams,  // local, or a serial port the board has put on stdin and stdout
  Socket,           // an inherited socket descriptor
};

// What a board's drop file (DOOR32.SYS, or DOOR.SYS in its 52-line form or
// the older 31-line one) says of the caller that the door needs.
struct DropFile {
  Line line = Line::StandardStreams;
  bool local = false;  // the caller sits at the board itself (comm type 0, COM0:)
  int socket = -1;     // with Line::Socket: the descriptor, not yet checked to be open
  std::uint64_t userRecord = 0;
  std::string realName;
  std::string handle;  // the 31-line DOOR.SYS has none
  std::uint64_t secondsLeft = 0;
  std::string node;  // as the board numbers its lines, for its log; may be empty
};

// Reads the text of a drop file; lines end in CR LF or LF. Nothing, with the
// reason in `error`, when it is too short or a field the door relies on is
// not what the format says.
std::optional<DropFile> ParseDropFile(std::string_view text, std::string& error);

// Reads the drop file at `path` (at most a few kilobytes are looked at).
std::optional<DropFile> ReadDropFile(const std::string& path, std::string& error);

}  // namespace door
