#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/testing/terminal_model.h"

namespace door::testing {

// The descriptor a socket door's caller line has in the door, as its
// DOOR32.SYS names it.
inline constexpr int kSocketHandle = 5;

// A door run by a test as a board runs one: the kestrion program given a
// drop file, its caller's line one end of a socketpair (handed over as
// descriptor kSocketHandle) or its standard input and output, the other
// end held here. What the door sends is read into a TerminalModel of a BBS
// client; what it writes on standard error is kept.
class DoorSession {
 public:
  enum class Line : bool { Socket, StandardStreams };

  struct Options {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // the drop file and the reports folder among them
    Line line = Line::Socket;
    // A descriptor of the test's, handed over instead of the door's end of
    // the socketpair: as descriptor kSocketHandle and as standard input and
    // output (where --telnet looks), so that a door can be given a line that
    // is no caller's connection.
    int handOver = -1;
    // With it, the socketpair buffers this little in each direction, so
    // that a caller who does not read soon stops taking what is sent.
    int socketBuffer = 0;
  };

  explicit DoorSession(const Options& options);
  ~DoorSession();
  DoorSession(const DoorSession&) = delete;
  DoorSession& operator=(const DoorSession&) = delete;

  pid_t pid() const { return pid_; }
  // Sends bytes as the caller's client does; false once the door is gone.
  bool Type(std::string_view bytes);
  // The caller hangs up: the test's ends of the line are closed.
  void HangUp();

  // Reads what the door sends until `done` holds for the screen, for at
  // most `limit`.
  bool WaitUntil(const std::function<bool(const terminal::TerminalModel&)>& done,
                 std::chrono::milliseconds limit);
  // The door's exit status (128 + signal when killed) within `limit`, with
  // the rest of what it sent read; nothing when it runs on. Without `read`,
  // nothing the door sends is read meanwhile, as by a caller who has
  // stopped reading.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit, bool read = true);

  const terminal::TerminalModel& screen() const { return screen_; }
  // Every byte the door sent to the caller.
  const std::string& received() const { return received_; }
  const std::string& errors() const { return errors_; }

 private:
  // Reads what is there, waiting at most `limit` for the first byte.
  void ReadFor(std::chrono::milliseconds limit);

  pid_t pid_ = -1;
  int toDoor_ = -1;
  int fromDoor_ = -1;  // the same socket as toDoor_ on a socket line
  int errorsFromDoor_ = -1;
  std::optional<int> status_;
  terminal::TerminalModel screen_{80, 25, {}, terminal::TerminalModel::Kind::BbsClient};
  std::string received_;
  std::string errors_;
};

// The lines of a drop file joined with CR LF.
std::string DropFileText(const std::vector<std::string>& lines);

}  // namespace door::testing
