#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/pc/adapter.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/colour_mode.h"
#include "platform/window/layout.h"

// What the command line asks of the program. It takes its options only:
// anything else on it is refused, so a misspelt option is never run past.
struct CommandLine {
  pc::Adapter adapter = pc::Adapter::Vga;
  std::optional<terminal::ColourMode> colours;  // none: as the environment says
  bool window = false;
  bool plain = false;  // lines of text, for screen readers and scripts
  bool still = false;  // no fades, no shimmer
  window::Scaling scaling = window::Scaling::Integer;
  std::optional<terminal::Charset> charset;  // none: as the environment says
  std::optional<std::string> doorFile;       // run as a BBS door with this drop file
  bool telnet = false;                       // serve the telnet connection on standard input
  std::uint64_t idleSeconds = 300;           // a caller's most time with no key; 0 for none
  std::filesystem::path reports = ".";       // where reports are written
  bool reportsChosen = false;                // by --reports, rather than the current directory
  bool help = false;
  bool version = false;
  // What the program does not take: an option with a value it does not
  // take, an option it does not know, or an argument.
  std::string error;
  // The error is a word the program does not know: the usage hint follows it.
  bool unknownWord = false;
};

CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The text of --help.
std::string_view Usage();

// The line that follows the refusal of a word the program does not know.
std::string_view UsageHint();
