#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/colour_cycle.h"
#include "display/video.h"
#include "platform/app/command_line.h"
#include "platform/app/reports_folder.h"
#include "platform/pc/dos.h"
#include "platform/pc/face.h"
#include "platform/pc/machine.h"
#include "platform/pc/run.h"
#include "platform/pc/unwritten_file_message.h"
#include "platform/plain/host_charset.h"
#include "platform/plain/plain_face.h"
#include "platform/plain/plain_line.h"
#include "platform/realtime/pump.h"
#include "platform/terminal/cursor_addressing.h"
#include "platform/terminal/terminal_face.h"
#include "shell/program.h"
#ifdef KESTRION_HAVE_DOOR
#include "platform/app/caller_program.h"
#endif
#ifdef KESTRION_HAVE_SDL2
#include "platform/app/silenced_stderr.h"
#include "platform/app/window_loader.h"
#endif

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Runs the program as lines of plain text on standard input and output.
int RunPlain(const CommandLine& line) {
  plain::PlainLine io(STDIN_FILENO, STDOUT_FILENO);
  plain::PlainFace face(io, line.charset == terminal::Charset::Cp437
                                ? plain::HostCharset("CP437")
                                : plain::HostCharset::FromLocale());
  pc::Machine machine(line.adapter, line.reports);
  const pc::RunEnd end = pc::Run(machine, face, RunProgram);
  const int status = end.status.value_or(0);
  face.Leave(end, pc::UnwrittenFileMessage(machine.disk().lastFailure(), status));
  return status;
}

// Answers come from a pipe or a file: a script's, or a person's who wants
// no picture. (A desktop starts a program with /dev/null, a device, as input.)
bool InputIsPipeOrFile() {
  struct stat input {};
  return fstat(STDIN_FILENO, &input) == 0 && (S_ISFIFO(input.st_mode) || S_ISREG(input.st_mode));
}

// Runs the program in this terminal; `noWindow` ends the message of a start
// without a terminal, saying why there is no window instead.
int RunInTerminal(const CommandLine& line, std::string_view noWindow) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::cerr << "kestrion: needs a terminal of at least 80x25" << noWindow << "\n";
    return 2;
  }
  const std::string_view term = Environment("TERM");
  // A terminal that cannot move the cursor still shows lines.
  if (!terminal::CanAddressCursor(term, terminal::TerminfoDirectories())) return RunPlain(line);
  const terminal::ColourChoice colours =
      terminal::ChooseColours(line.colours, Environment("COLORTERM"), term,
                              !Environment("NO_COLOR").empty(), !Environment("TMUX").empty());
  // Without colours the highlight is told by reverse video.
  ReverseHighlight = colours.depth == terminal::ColourMode::Monochrome;
  pc::Machine machine(line.adapter, line.reports);
  terminal::TerminalFace face(colours, line.charset.value_or(terminal::Charset::Utf8), STDIN_FILENO,
                              STDOUT_FILENO);
  face.HoldBlinkOn(line.still);
  const pc::RunEnd end = pc::Run(machine, face, RunProgram);
  const int status = end.status.value_or(0);
  face.Leave(end, pc::UnwrittenFileMessage(machine.disk().lastFailure(), status));
  return status;
}

#ifdef KESTRION_HAVE_SDL2
// Runs the program in a window; nothing when no window can be opened, with
// the reason in `why`. The window face and SDL2 are in a module loaded only
// here, so a run in the terminal loads none of SDL2's libraries. What SDL
// and the display's libraries print while the window is tried is not
// shown: the reason is told in the program's own words.
std::optional<int> RunInWindow(const CommandLine& line, std::string& why) {
  SilencedStderr silenced;
  window::OpenFace* openFace = LoadWindowModule(why);
  if (openFace == nullptr) return std::nullopt;
  const std::unique_ptr<pc::Face> face = openFace(line.scaling, why);
  if (face == nullptr) return std::nullopt;
  silenced.Restore();
  // The window's face is the pump's, as every real-time face.
  if (auto* pump = dynamic_cast<realtime::Pump*>(face.get())) pump->HoldBlinkOn(line.still);
  pc::Machine machine(line.adapter, line.reports);
  return pc::Run(machine, *face, RunProgram).status.value_or(0);
}
#endif

// The face the program is shown by: plain text when asked for (by the
// option, ACCESSIBLE=1, or answers on standard input); the window when asked
// for, or when started with no terminal (from a desktop) and a window can
// be opened; else the terminal, or plain text where it cannot move the
// cursor.
int RunChosenFace(const CommandLine& line) {
  const std::string_view accessible = Environment("ACCESSIBLE");
  if (line.plain ||
      (!line.window && ((!accessible.empty() && accessible != "0") || InputIsPipeOrFile()))) {
    return RunPlain(line);
  }
#ifdef KESTRION_HAVE_SDL2
  std::string noWindow = " (or --window for a window)";
  if (line.window || isatty(STDIN_FILENO) == 0) {
    std::string why;
    if (const auto status = RunInWindow(line, why)) return *status;
    if (line.window) {
      std::cerr << "kestrion: cannot open a window: " << why << "\n";
      return 2;
    }
    noWindow = " or a window, and cannot open a window: " + why;
  }
#else
  constexpr std::string_view kNoWindow =
      "this build has no window (build it where SDL2 is installed, package libsdl2-dev, for one)";
  const std::string noWindow = std::string("; ") + std::string(kNoWindow);
  if (line.window) {
    std::cerr << "kestrion: " << kNoWindow << "\n";
    return 2;
  }
#endif
  return RunInTerminal(line, noWindow);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine line = ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::cerr << "kestrion: " << line.error << "\n";
    if (line.unknownWord) std::cerr << UsageHint() << "\n";
    return 2;
  }
  if (line.help) {
    std::cout << Usage();
    return 0;
  }
  if (line.version) {
    std::cout << "kestrion " << KESTRION_VERSION << "\n";
    return 0;
  }
  StillScreens = line.still;
#ifdef KESTRION_HAVE_DOOR
  if (line.doorFile) return RunDoor(line);
  if (line.telnet) return RunTelnet(line);
#else
  if (line.doorFile || line.telnet) {
    std::cerr << "kestrion: this build has no door or telnet service\n";
    return 2;
  }
#endif
  if (line.reportsChosen) {
    if (const auto problem = ReportsFolderProblem(line.reports)) {
      std::cerr << "kestrion: " << *problem << "\n";
      return 2;
    }
  }
  return RunChosenFace(line);
}
