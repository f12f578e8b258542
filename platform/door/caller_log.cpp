#include "platform/door/caller_log.h"

#include "platform/door/door_status.h"

namespace door {

namespace {

constexpr int kExit = 1;
constexpr int kCtrlBreak = 255;

std::string StatusName(int status) {
  switch (status) {
    case kCarrierLost:
      return "carrier lost";
    case kTimeUp:
      return "time up";
    case kIdle:
      return "idle too long";
    case kCtrlBreak:
      return "Ctrl-Break";
    default:
      return "a failed write to a report";
  }
}

// How the caller left: a report that could not be written told apart from
// Exit, although both end with status 1.
std::string HowLeft(int status, bool reportFailed) {
  const std::string number = " (status " + std::to_string(status) + ")";
  if (reportFailed) return "left: the report could not be written" + number;
  if (status == kExit) return "left by Exit" + number;
  return "left with status " + std::to_string(status) + " (" + StatusName(status) + ")";
}

// What the caller's client sent, as it can stand in the log: no controls
// that would forge a line or move the sysop's cursor.
std::string Printable(const std::string& text) {
  std::string shown;
  // One byte gives one character, so the length stays the same. Bytes from 0x80 up become '?'
  // whether char is signed (they are negative, below 0x20) or unsigned (they are not below 0x7F).
  for (const char c : text) shown += c >= 0x20 && c < 0x7F ? c : '?';
  return shown;
}

}  // namespace

std::string ArrivalLine(const std::string& caller, terminal::Charset charset,
                        const std::string& terminalType) {
  std::string line = "kestrion: " + caller + ": came, ";
  line += charset == terminal::Charset::Utf8 ? "utf8" : "cp437";
  if (!terminalType.empty()) line += " (terminal " + Printable(terminalType) + ")";
  return line + "\n";
}

std::string DepartureLine(const std::string& caller, int status, bool reportFailed,
                          const std::filesystem::path& folder, std::size_t written,
                          const std::string& last, const std::string& why) {
  std::string line = "kestrion: " + caller + ": " + HowLeft(status, reportFailed) + ", ";
  if (written == 0) {
    line += "no report";
    if (!why.empty()) line += " (" + why + ")";
  } else {
    if (written > 1) line += std::to_string(written) + " reports, the last ";
    line += (written > 1 ? "" : "report ") + (folder / last).string();
  }
  return line + "\n";
}

}  // namespace door
