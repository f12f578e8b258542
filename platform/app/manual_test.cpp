// The manual page, kestrion(1), and --help name the same options, each in
// the same words.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/command_line.h"

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// The help's option lines: "  --adapter=NAME  the display adapter ...".
Options HelpOptions() {
  Options options;
  std::istringstream text{std::string(Usage())};
  for (std::string line; std::getline(text, line);) {
    if (!line.starts_with("  --")) continue;
    const std::size_t gap = line.find("  ", 2);
    options.emplace_back(line.substr(2, gap - 2), line.substr(line.find_first_not_of(' ', gap)));
  }
  return options;
}

// A line of the page as it reads: font changes dropped, "\-" a hyphen.
std::string Read(const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && line.compare(i, 2, "\\f") == 0) {
      i += 2;
    } else if (line[i] == '\\' && line.compare(i, 2, "\\-") == 0) {
      text += '-';
      ++i;
    } else {
      text += line[i];
    }
  }
  return text;
}

// The tagged paragraphs of the page's OPTIONS section: each tag and the
// words up to the next request.
Options ManualOptions() {
  std::ifstream page(KESTRION_MANUAL);
  Options options;
  bool inOptions = false;
  enum class At { Elsewhere, Tag, Words } at = At::Elsewhere;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) {
      inOptions = line == ".SH OPTIONS";
      at = At::Elsewhere;
    } else if (!inOptions) {
      continue;
    } else if (line == ".TP") {
      at = At::Tag;
    } else if (line.starts_with(".")) {
      at = At::Elsewhere;
    } else if (at == At::Tag) {
      options.emplace_back(Read(line), "");
      at = At::Words;
    } else if (at == At::Words) {
      std::string& words = options.back().second;
      words += (words.empty() ? "" : " ") + Read(line);
    }
  }
  return options;
}

TEST(ManualTest, NamesTheOptionsOfTheHelpInTheSameWords) {
  const Options help = HelpOptions();
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(ManualOptions(), help);
}

}  // namespace
