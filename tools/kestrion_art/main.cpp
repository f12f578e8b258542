// kestrion-art DIR: exports the built-in screens and fonts into DIR as BIN,
// XBin, ANSi and PNG files for text-art editors and viewers.
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "tools/kestrion_art/art_export.h"

namespace {

std::string Today() {
  const std::chrono::year_month_day day{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  // Room for any year the type can hold, though SAUCE keeps eight digits.
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kestrion-art DIR\n";
    return 2;
  }
  try {
    ExportArt(argv[1], Today());
  } catch (const std::exception& e) {
    std::cerr << "kestrion-art: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
