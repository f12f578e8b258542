/*
 * Turns the program's arguments into a CommandLine by looking each one up in a table of options.
 * ParseCommandLine splits off the name, finds its entry and calls that entry's function, which
 * stores the value or writes an error. The first error ends the parse, so the result holds what
 * came before it and one message. Every value is stored as a copy or an enumerator, so the result
 * does not depend on the arguments afterwards.
 */
#include "platform/app/command_line.h"

#include <array>

namespace {

// One option: its name, whether it takes a value (after '=' or as the next
// argument), and what it sets, or the error of a value it does not take.
struct Option {
  // Compared whole with the text before any '=', dashes included, so abbreviations do not match.
  std::string_view name;
  bool takesValue;
  // A plain function pointer: the lambdas below capture nothing, so they convert to it and the
  // table can be constexpr. For an option without a value the second argument is empty.
  void (*take)(CommandLine& line, std::string_view value);
};

constexpr std::array kOptions = {
    Option{"--help", false, [](CommandLine& line, std::string_view) { line.help = true; }},
    Option{"--version", false, [](CommandLine& line, std::string_view) { line.version = true; }},
    Option{"--adapter", true,
           [](CommandLine& line, std::string_view value) {
             // A value that does not parse leaves the field as it was and sets only the error. A
             // repeated option overwrites the earlier one, so the last wins.
             if (const auto parsed = pc::ParseAdapter(value)) {
               line.adapter = *parsed;
             } else {
               line.error = "unknown adapter '" + std::string(value) + "' (vga, ega, cga or mda)";
             }
           }},
    Option{"--colors", true,
           [](CommandLine& line, std::string_view value) {
             if (const auto parsed = terminal::ParseColourMode(value)) {
               line.colours = *parsed;
             } else {
               line.error =
                   "unknown colours '" + std::string(value) + "' (24bit, 256, 16 or palette)";
             }
           }},
    Option{"--charset", true,
           [](CommandLine& line, std::string_view value) {
             if (const auto parsed = terminal::ParseCharset(value)) {
               line.charset = *parsed;
             } else {
               line.error = "unknown charset '" + std::string(value) + "' (utf8 or cp437)";
             }
           }},
    Option{"--window", false, [](CommandLine& line, std::string_view) { line.window = true; }},
    Option{"--plain", false, [](CommandLine& line, std::string_view) { line.plain = true; }},
    Option{"--still", false, [](CommandLine& line, std::string_view) { line.still = true; }},
    Option{"--scale", true,
           [](CommandLine& line, std::string_view value) {
             if (value == "integer") {
               line.scaling = window::Scaling::Integer;
             } else if (value == "4:3") {
               line.scaling = window::Scaling::Aspect4x3;
             } else {
               line.error = "unknown scale '" + std::string(value) + "' (integer or 4:3)";
             }
           }},
    Option{"--door", true,
           [](CommandLine& line, std::string_view value) { line.doorFile = std::string(value); }},
    Option{"--telnet", false, [](CommandLine& line, std::string_view) { line.telnet = true; }},
    Option{"--idle", true,
           [](CommandLine& line, std::string_view value) {
             // Digits only, few enough that no clock overflows.
             constexpr std::size_t kMostDigits = 9;
             // The length test admits at most 999999999 seconds, which is just under 10^18
             // nanoseconds and fits in 64 bits. The digit test turns away signs and spaces, so
             // "-1" is refused. Returning here also keeps an empty string from stoull, which would
             // throw on it.
             if (value.empty() || value.size() > kMostDigits ||
                 value.find_first_not_of("0123456789") != std::string_view::npos) {
               line.error = "--idle takes a number of seconds, not '" + std::string(value) + "'";
               return;
             }
             line.idleSeconds = std::stoull(std::string(value));
           }},
    Option{"--reports", true,
           [](CommandLine& line, std::string_view value) {
             line.reports = value;
             // Set even when the value is ".", so a folder that was asked for can be told from the
             // default.
             line.reportsChosen = true;
           }},
};

// Used for words that are not recognised and for a value given to an option that takes none.
// Errors about a bad or lacking value set the error alone, and so bring no usage hint.
void Unknown(CommandLine& line, std::string what) {
  line.error = std::move(what);
  line.unknownWord = true;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  // A function called through the table reports failure only by filling in the error, so this
  // condition is what stops the loop after one.
  for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" counts as an argument, while "--" goes on to the lookup and is refused there as
    // an unknown option.
    if (!argument.starts_with('-') || argument == "-") {
      Unknown(line, "unexpected argument '" + std::string(argument) + "'");
      break;
    }
    // Only the first '=' divides: "--adapter=cga" has it at 9, giving "--adapter" and "cga", and
    // "--reports=/a=b" gives the value "/a=b". Without one, find returns npos and substr takes the
    // whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = nullptr;
    for (const Option& known : kOptions) {
      if (known.name == name) option = &known;
    }
    if (option == nullptr) {
      Unknown(line, "unknown option '" + std::string(name) + "'");
    } else if (!option->takesValue && equals != std::string_view::npos) {
      Unknown(line, "option '" + std::string(name) + "' takes no value");
    } else if (!option->takesValue) {
      option->take(line, {});
    } else if (equals != std::string_view::npos) {
      // An '=' at the very end passes an empty value rather than taking the next argument; the
      // option's function decides whether empty will do.
      option->take(line, argument.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      // The increment uses up the next argument, whatever it looks like, so the loop does not read
      // it again as an option.
      option->take(line, arguments[++i]);
    } else {
      line.error = std::string(name) + " needs a value";
    }
  }
  return line;
}

// This text is separate from the option table and the defaults in CommandLine, so a change to
// either has to be made here too. The literal has static storage, so the view stays valid.
std::string_view Usage() {
  return "Usage: kestrion [--adapter=vga|ega|cga|mda] [--colors=24bit|256|16|palette]\n"
         "                [--charset=utf8|cp437] [--window [--scale=integer|4:3]]\n"
         "                [--plain] [--still]\n"
         "                [--door FILE | --telnet] [--idle SECONDS] [--reports DIR]\n"
         "\n"
         "The kESTRiON Application System: choose a division from the menu, fill in\n"
         "its form, and find the application report in the reports folder.\n"
         "It runs in this terminal, which must be at least 80x25, or in a window\n"
         "that behaves as a VGA (the default when started without a terminal), or\n"
         "for one caller of a bulletin board or of a telnet service, or as lines of\n"
         "plain text (for a screen reader, a terminal that cannot move the cursor,\n"
         "or answers piped in).\n"
         "\n"
         "  --adapter=NAME  the display adapter of the emulated PC (default vga)\n"
         "  --colors=MODE   24bit, 256, 16 or palette (default: as the terminal says)\n"
         "  --charset=NAME  utf8, or cp437 for a terminal of code page 437 (default utf8)\n"
         "  --window        run in a window; Alt+Enter turns fullscreen on and off\n"
         "  --scale=MODE    the window's picture: integer multiples (default) or 4:3\n"
         "  --plain         lines of text for a screen reader or a script, no picture\n"
         "  --still         nothing moves: no fades, no shimmer, each screen at once\n"
         "  --door FILE     run as a BBS door; FILE is the board's DOOR32.SYS or DOOR.SYS\n"
         "  --telnet        serve the telnet connection on standard input, as inetd does\n"
         "  --idle SECONDS  a caller idle this long is let go (default 300, 0 never)\n"
         "  --reports DIR   where reports go (default .); a caller's in a folder of its own\n"
         "  --help          show this text\n"
         "  --version       show the version\n"
         "\n"
         "Ctrl-C is Ctrl-Break; in a terminal Ctrl-Z stops it, as any program.\n"
         "Any other argument is refused.\n";
}

// Has no line break at its end, unlike Usage, so whoever prints it adds one.
std::string_view UsageHint() {
  return "Try 'kestrion --help' for the options it takes.";
}
