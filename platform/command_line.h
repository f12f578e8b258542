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

// What the command line asks of the program. Arguments that are not options
// are ignored, as the program always ignored its command line.
struct CommandLine {
  pc::Adapter adapter = pc::Adapter::Vga;
  std::optional<terminal::ColourMode> colours;  // none: as the environment says
  bool window = false;
  window::Scaling scaling = window::Scaling::Integer;
  std::optional<terminal::Charset> charset;  // none: as the environment says
  std::optional<std::string> doorFile;       // run as a BBS door with this drop file
  bool telnet = false;                       // serve the telnet connection on standard input
  std::uint64_t idleSeconds = 300;           // a caller's most time with no key; 0 for none
  std::filesystem::path reports = ".";       // where reports are written
  bool help = false;
  bool version = false;
  std::string error;  // a known option with a value it does not take
};

CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The text of --help.
std::string_view Usage();
