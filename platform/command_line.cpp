/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the help
 * text. Each argument goes down a chain of tests and the first match stores its value; one that
 * matches nothing changes nothing. Bad values do not stop the pass: they leave a message in the
 * error field, which the caller has to check before using the rest. A repeated option keeps its
 * last accepted value.
 */
#include "platform/command_line.h"

namespace {

// The '=' must follow the option's name directly: for "--colors", "--colors=16" gives "16" and
// "--colorsx=16" gives nothing. "--colors=" gives an empty value, which is not the same as
// nothing. The view returned points into the argument's own characters.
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
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A path option takes its value after '=' or as the next argument.
    const auto path = [&](std::string_view option) -> std::optional<std::string> {
      if (const auto value = ValueOf(argument, option)) return std::string(*value);
      if (argument != option) return std::nullopt;
      if (i + 1 == arguments.size()) {
        line.error = std::string(option) + " needs a value";
        // An empty string rather than nothing, so the option still counts as matched and the chain
        // below stops at its branch.
        return std::string();
      }
      // Stepping i here keeps the loop from reading the value as an option of its own. Whatever
      // comes next is taken, so "--door --telnet" names a file "--telnet".
      return std::string(arguments[++i]);
    };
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
    } else if (const auto file = path("--door")) {
      line.doorFile = *file;
    } else if (const auto folder = path("--reports")) {
      line.reports = *folder;
    } else if (const auto idle = path("--idle")) {
      // Digits only, few enough that no clock overflows.
      constexpr std::size_t kMostDigits = 9;
      const bool number = !idle->empty() && idle->size() <= kMostDigits &&
                          idle->find_first_not_of("0123456789") == std::string::npos;
      if (number) {
        // The conversion cannot throw, as the text is one to nine digits: "0300" gives 300, and
        // the largest value is 999999999.
        line.idleSeconds = std::stoull(*idle);
      } else if (line.error.empty()) {
        // Written only when no error is set yet: a last "--idle" without a value arrives here as
        // an empty string, and its "needs a value" message must stay.
        line.error = "--idle takes a number of seconds, not '" + *idle + "'";
      }
    } else if (argument == "--telnet") {
      line.telnet = true;
    } else if (const auto charset = ValueOf(argument, "--charset")) {
      if (const auto parsed = terminal::ParseCharset(*charset)) {
        line.charset = *parsed;
      } else {
        line.error = "unknown charset '" + std::string(*charset) + "' (utf8 or cp437)";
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

// The manual page's test reads this text: an option's line starts with two spaces and "--", and
// the first run of two spaces after that parts the option from its words. Each option therefore
// stays on one line, with the same words as the manual.
std::string_view Usage() {
  return "Usage: kestrion [--adapter=vga|ega|cga|mda] [--colors=24bit|256|16|palette]\n"
         "                [--charset=utf8|cp437] [--window [--scale=integer|4:3]]\n"
         "                [--door FILE | --telnet] [--idle SECONDS] [--reports DIR]\n"
         "\n"
         "The kESTRiON Application System: choose a division from the menu, fill in\n"
         "its form, and find the application report in the reports folder.\n"
         "It runs in this terminal, which must be at least 80x25, or in a window\n"
         "that behaves as a VGA (the default when started without a terminal), or\n"
         "for one caller of a bulletin board or of a telnet service.\n"
         "\n"
         "  --adapter=NAME  the display adapter of the emulated PC (default vga)\n"
         "  --colors=MODE   24bit, 256, 16 or palette (default: as the terminal says)\n"
         "  --charset=NAME  utf8, or cp437 for a terminal of code page 437 (default utf8)\n"
         "  --window        run in a window; Alt+Enter turns fullscreen on and off\n"
         "  --scale=MODE    the window's picture: integer multiples (default) or 4:3\n"
         "  --door FILE     run as a BBS door; FILE is the board's DOOR32.SYS or DOOR.SYS\n"
         "  --telnet        serve the telnet connection on standard input, as inetd does\n"
         "  --idle SECONDS  a caller idle this long is let go (default 300, 0 never)\n"
         "  --reports DIR   where reports go (default .); a caller's in a folder of its own\n"
         "  --help          show this text\n"
         "  --version       show the version\n"
         "\n"
         "Ctrl-C is Ctrl-Break. Other arguments are ignored.\n";
}
