// The manual page, kestrion-hq(1), names every subcommand and option that
// --help lists.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "hq/testing/hq_server.h"

namespace hq {
namespace {

// The whole page as one string. If the file cannot be opened the string is empty, the search for
// the options heading finds nothing, and substr then throws, which fails the test.
std::string Manual() {
  std::ifstream in(KESTRION_HQ_MANUAL);
  std::string page(std::istreambuf_iterator<char>(in), {});
  // As it reads: "\-" is a hyphen.
  return std::regex_replace(page, std::regex(R"(\\-)"), "-");
}

// The long options named in a help text, each once. An option must stand at the start or after
// white space, and group 2 leaves that white space out.
std::set<std::string> OptionsIn(const std::string& help) {
  std::set<std::string> options;
  const std::regex option(R"((^|\s)(--[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  return options;
}

TEST(Manual, NamesEverySubcommandAndOptionTheHelpLists) {
  const std::string manual = Manual();
  const std::string options = manual.substr(manual.find(".SH OPTIONS"));
  const std::vector<std::vector<std::string>> commands = {{},
                                                          {"init"},
                                                          {"serve"},
                                                          {"council", "add"},
                                                          {"council", "passwd"},
                                                          {"council", "list"},
                                                          {"council", "unlock"},
                                                          {"council", "remove"},
                                                          {"council", "quorum"},
                                                          {"node", "add"},
                                                          {"node", "remove"},
                                                          {"import"},
                                                          {"list"},
                                                          {"show"},
                                                          {"erase"},
                                                          {"export"},
                                                          {"read"},
                                                          {"send"}};
  for (auto command : commands) {
    std::string name;
    for (const auto& word : command) name += (name.empty() ? "" : " ") + word;
    if (!command.empty()) {
      EXPECT_NE(manual.find(".B kestrion-hq " + name), std::string::npos) << name;
    }
    command.push_back("--help");
    const auto help = testing::RunHq(command);
    EXPECT_EQ(help.status, 0) << name;
    for (const std::string& option : OptionsIn(help.output)) {
      EXPECT_TRUE(options.find(".BI " + option + " ") != std::string::npos ||
                  options.find(".B " + option + "\n") != std::string::npos)
          << name << ": " << option << " is not in the manual's options";
    }
  }
}

}  // namespace
}  // namespace hq
