#include "platform/command_line.h"

namespace {

std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view option) {
  if (!argument.starts_with(option) || argument.size() <= option.size() ||
      argument[option.size()] != '=') {
    return std::nullopt;
  }
  return argument.substr(option.size() + 1);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  for (const std::string_view argument : arguments) {
    if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (const auto adapter = ValueOf(argument, "--adapter")) {
      if (const auto parsed = pc::ParseAdapter(*adapter)) {
        line.adapter = *parsed;
      } else {
        line.error = "unknown adapter '" + std::string(*adapter) + "' (vga, ega, cga or mda)";
      }
    } else if (argument == "--window") {
      line.window = true;
    } else if (const auto scale = ValueOf(argument, "--scale")) {
      if (*scale == "integer") {
        line.scaling = window::Scaling::Integer;
      } else if (*scale == "4:3") {
        line.scaling = window::Scaling::Aspect4x3;
      } else {
        line.error = "unknown scale '" + std::string(*scale) + "' (integer or 4:3)";
      }
    } else if (const auto colours = ValueOf(argument, "--colors")) {
      if (const auto parsed = terminal::ParseColourMode(*colours)) {
        line.colours = *parsed;
      } else {
        line.error = "unknown colours '" + std::string(*colours) + "' (24bit, 256, 16 or palette)";
      }
    }
  }
  return line;
}

std::string_view Usage() {
  return "Usage: kestrion [--adapter=vga|ega|cga|mda] [--colors=24bit|256|16|palette]\n"
         "                [--window [--scale=integer|4:3]]\n"
         "\n"
         "The kESTRiON Application System: choose a division from the menu, fill in\n"
         "its form, and find the application report in the current directory.\n"
         "It runs in this terminal, which must be at least 80x25, or in a window\n"
         "that behaves as a VGA (the default when started without a terminal).\n"
         "\n"
         "  --adapter=NAME  the display adapter of the emulated PC (default vga)\n"
         "  --colors=MODE   24bit, 256, 16 or palette (default: as the terminal says)\n"
         "  --window        run in a window; Alt+Enter turns fullscreen on and off\n"
         "  --scale=MODE    the window's picture: integer multiples (default) or 4:3\n"
         "  --help          show this text\n"
         "  --version       show the version\n"
         "\n"
         "Ctrl-C is Ctrl-Break. Other arguments are ignored.\n";
}
