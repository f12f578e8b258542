#include "platform/app/caller_program.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>

#include "entry/caller_defaults.h"
#include "platform/door/caller_charset.h"
#include "platform/door/caller_folder.h"
#include "platform/door/caller_line.h"
#include "platform/door/caller_log.h"
#include "platform/door/connection_check.h"
#include "platform/door/door_face.h"
#include "platform/door/door_status.h"
#include "platform/door/drop_file.h"
#include "platform/door/hang_up.h"
#include "platform/door/time_limit.h"
#include "platform/pc/run.h"
#include "platform/pc/unwritten_file_message.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_modes.h"
#include "shell/program.h"

namespace {

using pc::timing::Nanoseconds;
namespace fs = std::filesystem;

// Returns the status so that a setup check can report and leave in one statement.
int Refuse(const std::string& why) {
  std::cerr << "kestrion: " << why << "\n";
  return door::kBadSetup;
}

// One caller as the door is to serve it.
struct Caller {
  std::string name;  // for the board's log
  int in = STDIN_FILENO, out = STDOUT_FILENO;
  door::CallerLine::Protocol protocol = door::CallerLine::Protocol::Raw;
  // Makes the caller's folder, with the first report; the reason when it
  // cannot in `error`.
  std::function<std::optional<fs::path>(std::string& error)> makeFolder;
  // Stays empty for a telnet caller, who has the idle limit alone.
  std::optional<Nanoseconds> timeAllowed;
  bool localConsole = false;  // a local caller at a terminal
};

constexpr Nanoseconds kSecond = 1'000'000'000;

int RunForCaller(const CommandLine& line, const Caller& caller) {
  // A board's local caller at a terminal gets it in raw mode, as the
  // terminal face has it, given back on every way out; the line's own
  // signals are only noted, so that it ends as a door ends.
  if (caller.localConsole) {
    terminal::TakeTerminal(caller.in, caller.out, terminal::Screen::Own);
    terminal::InstallSignalHandlers();
  }
  door::InstallHangUpHandlers();
  door::CallerLine callerLine(caller.in, caller.out, caller.protocol);
  std::string folderError;
  pc::Machine machine(line.adapter, {}, [&]() { return caller.makeFolder(folderError); });
  door::CallerLimits limits{caller.timeAllowed, std::nullopt};
  if (line.idleSeconds > 0) limits.idle = line.idleSeconds * kSecond;
  // A local caller's terminal says by its locale what it takes; a remote
  // caller's client says it over telnet, or the board's code page holds.
  std::optional<terminal::Charset> chosen = line.charset;
  if (!chosen && caller.localConsole) {
    chosen =
        door::LocaleCharset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  }
  door::DoorFace face(callerLine, limits, chosen,
                      [&caller](terminal::Charset charset, const std::string& terminalType) {
                        std::cerr << door::ArrivalLine(caller.name, charset, terminalType)
                                  << std::flush;
                      });
  face.HoldBlinkOn(line.still);
  const pc::RunEnd end = pc::Run(machine, face, RunProgram);
  face.Leave(end);
  if (caller.localConsole) terminal::GiveBackTerminal();
  const int status = end.status.value_or(0);
  const pc::Disk& disk = machine.disk();
  std::string why = folderError;
  const auto unwritten = pc::UnwrittenFileMessage(disk.lastFailure(), status);
  if (unwritten) why = *unwritten;
  std::cerr << door::DepartureLine(caller.name, status, unwritten || !folderError.empty(),
                                   disk.directory(), disk.writtenCount(), disk.lastWritten(), why);
  return status;
}

// The address a telnet caller comes from, as the log names it.
std::string PeerName(int fd) {
  // Has room for either address family; ss_family tells which of the two casts below applies.
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return "";
  char address[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(peer);
    inet_ntop(AF_INET, &in.sin_addr, address, sizeof address);
    return std::string(address) + ":" + std::to_string(ntohs(in.sin_port));
  }
  if (peer.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(peer);
    inet_ntop(AF_INET6, &in6.sin6_addr, address, sizeof address);
    // The brackets keep the address's own colons apart from the one before the port, as in
    // [::1]:4000.
    return "[" + std::string(address) + "]:" + std::to_string(ntohs(in6.sin6_port));
  }
  return "";
}

}  // namespace

int RunDoor(const CommandLine& line) {
  std::string error;
  // Whoever calls RunDoor must have made sure that doorFile is set.
  const std::optional<door::DropFile> drop = door::ReadDropFile(*line.doorFile, error);
  if (!drop) return Refuse(error);
  Caller caller;
  if (drop->line == door::Line::Socket) {
    if (const auto why = door::WhyNotAConnection(drop->socket)) {
      return Refuse("the comm handle " + std::to_string(drop->socket) + " " + *why +
                    ", not a caller's connection");
    }
    // One socket carries both directions. Any other line keeps standard input and output and the
    // Raw protocol.
    caller.in = caller.out = drop->socket;
    caller.protocol = door::CallerLine::Protocol::TelnetFromBoard;
  }
  const auto folder = door::CallerFolder(line.reports, drop->userRecord, error);
  if (!folder) return Refuse(error);
  caller.makeFolder = [folder = *folder](std::string& why) {
    return door::MakeCallerFolder(folder, why);
  };
  caller.name = "user record " + std::to_string(drop->userRecord);
  // Gives, for example, "node 2, user record 17".
  if (!drop->node.empty()) caller.name = "node " + drop->node + ", " + caller.name;
  caller.timeAllowed = door::TimeAllowed(drop->secondsLeft);
  // Both ends must be terminals: a local caller whose input is piped is served without raw mode.
  caller.localConsole = drop->local && isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
  // Has to precede RunForCaller, which does not return until the program has ended.
  OfferCallerDefaults(drop->realName, drop->handle);
  return RunForCaller(line, caller);
}

int RunTelnet(const CommandLine& line) {
  if (const auto why = door::WhyNotAConnection(STDIN_FILENO)) {
    return Refuse("--telnet needs a connection on standard input, which " + *why);
  }
  std::string error;
  if (!door::ReportsWritable(line.reports, error)) return Refuse(error);
  Caller caller;
  caller.protocol = door::CallerLine::Protocol::Telnet;
  caller.makeFolder = [reports = line.reports](std::string& why) {
    return door::MakeConnectionFolder(reports, why);
  };
  const std::string peer = PeerName(STDIN_FILENO);
  caller.name = peer.empty() ? "telnet caller" : "telnet caller " + peer;
  return RunForCaller(line, caller);
}
