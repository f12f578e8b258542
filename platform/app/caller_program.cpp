#include "platform/app/caller_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "entry/caller_defaults.h"
#include "platform/door/caller_folder.h"
#include "platform/door/caller_line.h"
#include "platform/door/door_face.h"
#include "platform/door/door_status.h"
#include "platform/door/drop_file.h"
#include "platform/door/hang_up.h"
#include "platform/pc/run.h"
#include "shell/program.h"

namespace {

using pc::timing::Nanoseconds;

int Refuse(const std::string& why) {
  std::cerr << "kestrion: " << why << "\n";
  return door::kBadSetup;
}

bool IsOpenSocket(int fd) {
  struct stat status {};
  return fd >= 0 && fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

int RunForCaller(const CommandLine& line, int in, int out, door::CallerLine::Protocol protocol,
                 const std::filesystem::path& folder, std::optional<Nanoseconds> timeAllowed) {
  door::InstallHangUpHandlers();
  door::CallerLine caller(in, out, protocol);
  pc::Machine machine(line.adapter, folder);
  door::DoorFace face(caller, timeAllowed);
  const pc::RunEnd end = pc::Run(machine, face, RunProgram);
  face.Leave(end);
  return end.status.value_or(0);
}

}  // namespace

int RunDoor(const CommandLine& line) {
  std::string error;
  const std::optional<door::DropFile> drop = door::ReadDropFile(*line.doorFile, error);
  if (!drop) return Refuse(error);
  int in = STDIN_FILENO, out = STDOUT_FILENO;
  auto protocol = door::CallerLine::Protocol::Raw;
  if (drop->line == door::Line::Socket) {
    if (!IsOpenSocket(drop->socket)) {
      return Refuse("the comm handle " + std::to_string(drop->socket) + " is not an open socket");
    }
    in = out = drop->socket;
    protocol = door::CallerLine::Protocol::TelnetFromBoard;
  }
  const auto folder = door::CallerFolder(line.reports, drop->userRecord, error);
  if (!folder) return Refuse(error);
  OfferCallerDefaults(drop->realName, drop->handle);
  constexpr Nanoseconds kSecond = 1'000'000'000;
  return RunForCaller(line, in, out, protocol, *folder,
                      static_cast<Nanoseconds>(drop->secondsLeft) * kSecond);
}

int RunTelnet(const CommandLine& line) {
  if (!IsOpenSocket(STDIN_FILENO)) return Refuse("--telnet needs a connection on standard input");
  std::string error;
  const auto folder = door::ConnectionFolder(line.reports, error);
  if (!folder) return Refuse(error);
  return RunForCaller(line, STDIN_FILENO, STDOUT_FILENO, door::CallerLine::Protocol::Telnet,
                      *folder, std::nullopt);
}
