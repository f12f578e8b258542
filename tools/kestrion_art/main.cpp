// kestrion-art DIR: exports the built-in screens and fonts into DIR as BIN,
// XBin, ANSi and PNG files for text-art editors and viewers.
#include <getopt.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/kestrion_art/art_export.h"
#include "tools/kestrion_art/built_in_screens.h"

namespace {

constexpr const char* kUsage = "usage: kestrion-art [--help] DIR";

constexpr const char* kHelp =
    "Usage: kestrion-art [--help] DIR\n"
    "\n"
    "Exports the built-in screens of the kESTRiON Application System into DIR\n"
    "(made if missing), for text-art editors and viewers: each screen as .bin\n"
    "(its 4000 bytes of text memory), .xb (XBin, with the screen font and\n"
    "colours), .ans (ANSi with a SAUCE record dated today) and .png (as the VGA\n"
    "shows it, 720x400), and the screen font and the ROM font as PNG sheets\n"
    "(ScreenFont.png, RomFont.png). Files of those names in DIR are replaced.\n"
    "\n"
    "  --help  show this text\n";

std::string Today() {
  const std::chrono::year_month_day day{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  // Room for any year the type can hold, though SAUCE keeps eight digits.
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

int Refuse(const std::string& why) {
  std::cerr << "kestrion-art: " << why << " (" << kUsage << ")\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const option options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
  opterr = 0;  // the refusal below names the option itself
  for (;;) {
    const int found = getopt_long(argc, argv, "h", options, nullptr);
    if (found == -1) break;
    if (found == 'h') {
      std::cout << kHelp;
      return 0;
    }
    // A short option unknown is in optopt (perhaps within a cluster); a long
    // one, or --help given a value, is the argument just passed.
    const bool shortOption = optopt != 0 && optopt != 'h';
    const std::string given =
        shortOption ? std::string{'-', static_cast<char>(optopt)} : argv[optind - 1];
    return Refuse("unknown option '" + given + "'");
  }
  if (optind == argc) return Refuse("no folder named");
  if (argc - optind > 1)
    return Refuse("one folder only, not also '" + std::string(argv[optind + 1]) + "'");
  const std::filesystem::path folder = argv[optind];
  try {
    const std::size_t files = ExportArt(folder, Today());
    std::cout << "kestrion-art: wrote " << files << " files (" << kBuiltInScreens.size()
              << " screens as .bin, .xb, .ans and .png, and 2 font sheets) into "
              << std::filesystem::absolute(folder).lexically_normal().string() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "kestrion-art: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
