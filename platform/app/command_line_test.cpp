/*
 * Tests ParseCommandLine through the CommandLine it returns: the defaults, each option's effect,
 * and the exact wording of most refusals. The Parse helper lets a test write its arguments as a
 * braced list. Tables of cases cover inputs that share the same checks, and single expectations
 * cover the rest.
 */
#include "platform/app/command_line.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Takes the vector by value so that a braced list can be passed; it converts to the span the
// parser expects and lives until the parse is done.
CommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(arguments);
}

TEST(CommandLineTest, NothingGivenMeansVgaAndTheEnvironmentsColours) {
  const CommandLine line = Parse({});
  EXPECT_EQ(line.adapter, pc::Adapter::Vga);
  EXPECT_EQ(line.colours, std::nullopt);
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
  EXPECT_EQ(line.error, "");
}

TEST(CommandLineTest, TakesTheOptions) {
  struct Case {
    std::vector<std::string_view> arguments;
    pc::Adapter adapter;
    std::optional<terminal::ColourMode> colours;
  };
  // The case with mda and then ega shows that the last of a repeated option wins. Cases that leave
  // an option out expect its default.
  const std::vector<Case> cases = {
      {{"--adapter=cga"}, pc::Adapter::Cga, std::nullopt},
      {{"--adapter=mda", "--adapter=ega"}, pc::Adapter::Ega, std::nullopt},
      {{"--colors=16"}, pc::Adapter::Vga, terminal::ColourMode::Colours16},
      {{"--colors=256", "--adapter=vga"}, pc::Adapter::Vga, terminal::ColourMode::Colours256},
      {{"--colors=24bit"}, pc::Adapter::Vga, terminal::ColourMode::TrueColour},
      {{"--colors=palette"}, pc::Adapter::Vga, terminal::ColourMode::Palette},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    // The first argument labels a failure, so every case needs at least one.
    EXPECT_EQ(line.adapter, c.adapter) << c.arguments.front();
    EXPECT_EQ(line.colours, c.colours) << c.arguments.front();
    EXPECT_EQ(line.error, "");
  }
  EXPECT_FALSE(Parse({}).window);
  EXPECT_TRUE(Parse({"--window"}).window);
  EXPECT_TRUE(Parse({"--plain"}).plain);
  EXPECT_FALSE(Parse({}).plain);
  EXPECT_TRUE(Parse({"--still"}).still);
  EXPECT_FALSE(Parse({}).still);
  EXPECT_EQ(Parse({}).scaling, window::Scaling::Integer);
  EXPECT_EQ(Parse({"--scale=4:3"}).scaling, window::Scaling::Aspect4x3);
  // The same rule as for the adapter: the later value replaces the earlier, even when it is the
  // default.
  EXPECT_EQ(Parse({"--scale=4:3", "--scale=integer"}).scaling, window::Scaling::Integer);
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--window", "--version"}).version);
  // A value may also be the next argument.
  EXPECT_EQ(Parse({"--adapter", "cga"}).adapter, pc::Adapter::Cga);
  // Here "16" belongs to --colors. Were it read again as an argument of its own, it would be
  // refused as unexpected.
  EXPECT_EQ(Parse({"--colors", "16", "--window"}).colours, terminal::ColourMode::Colours16);
  // Shows that parsing goes on with the argument after the value.
  EXPECT_TRUE(Parse({"--colors", "16", "--window"}).window);
}

// A word the program does not know is refused, named as it was given, and
// nothing after it is taken.
TEST(CommandLineTest, RefusesEveryWordItDoesNotKnow) {
  // These cover three refusals: a word without a leading dash or a lone "-", a name not in the
  // table, and a value for an option that takes none. An unknown option is named without its
  // value, so "--adapterx=cga" is reported as "--adapterx".
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--widnow"}, "unknown option '--widnow'"},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--window", "extra", "--help"}, "unexpected argument 'extra'"},
      {{"AB", "--bogus"}, "unexpected argument 'AB'"},
      {{"-"}, "unexpected argument '-'"},
      {{"/?"}, "unexpected argument '/?'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--"}, "unknown option '--'"},
      {{"--adapterx=cga"}, "unknown option '--adapterx'"},
      {{"--colours=16"}, "unknown option '--colours'"},
      {{"--help=me"}, "option '--help' takes no value"},
      {{"--window=yes"}, "option '--window' takes no value"},
  };
  for (const auto& [arguments, error] : cases) {
    const CommandLine line = Parse(arguments);
    EXPECT_EQ(line.error, error) << arguments.front();
    EXPECT_TRUE(line.unknownWord) << arguments.front();
    // Matters for the case where --help follows the stray word, and for "--help=me": neither may
    // turn help on.
    EXPECT_FALSE(line.help) << arguments.front();
  }
}

TEST(CommandLineTest, RefusesValuesTheOptionsDoNotTake) {
  EXPECT_EQ(Parse({"--adapter=hercules"}).error,
            "unknown adapter 'hercules' (vga, ega, cga or mda)");
  EXPECT_EQ(Parse({"--colors=true"}).error, "unknown colours 'true' (24bit, 256, 16 or palette)");
  EXPECT_EQ(Parse({"--scale=2"}).error, "unknown scale '2' (integer or 4:3)");
  // Only asks for some error: an empty value after '=' is still a value, and no adapter has that
  // name.
  EXPECT_NE(Parse({"--adapter="}).error, "");
  EXPECT_EQ(Parse({"--charset=latin1"}).error, "unknown charset 'latin1' (utf8 or cp437)");
  EXPECT_EQ(Parse({"--door"}).error, "--door needs a value");
  // The valid option before it does not hide the error, and --reports has no next argument to
  // take.
  EXPECT_EQ(Parse({"--telnet", "--reports"}).error, "--reports needs a value");
  // One case for each way to fail: letters, a sign, nothing at all, and ten digits where nine are
  // the most.
  for (const std::string_view idle : {"--idle=five", "--idle=-1", "--idle=", "--idle=9999999999"})
    EXPECT_NE(Parse({idle}).error, "") << idle;
  EXPECT_EQ(Parse({"--idle"}).error, "--idle needs a value");
  EXPECT_EQ(Parse({"--adapter"}).error, "--adapter needs a value");
  for (const auto& arguments :
       {std::vector<std::string_view>{"--colors=true"}, std::vector<std::string_view>{"--door"}}) {
    // A known option with a bad or absent value is not an unknown word, so the usage hint must not
    // follow it.
    EXPECT_FALSE(Parse(arguments).unknownWord) << arguments.front();
  }
}

TEST(CommandLineTest, TakesTheCallerOptions) {
  EXPECT_EQ(Parse({}).doorFile, std::nullopt);
  EXPECT_EQ(Parse({}).reports, ".");
  EXPECT_FALSE(Parse({}).reportsChosen);
  // The path equals the default, so only the flag shows that it was chosen.
  EXPECT_TRUE(Parse({"--reports=."}).reportsChosen);
  EXPECT_EQ(Parse({}).charset, std::nullopt);
  EXPECT_FALSE(Parse({}).telnet);
  EXPECT_TRUE(Parse({"--telnet"}).telnet);
  EXPECT_EQ(Parse({"--charset=cp437"}).charset, terminal::Charset::Cp437);
  EXPECT_EQ(Parse({"--charset=utf8"}).charset, terminal::Charset::Utf8);
  // Both spellings of a value, and both orders of the options, must give the same result.
  for (const auto& arguments :
       {std::vector<std::string_view>{"--door", "/bbs/node1/DOOR32.SYS", "--reports", "/srv/apps"},
        std::vector<std::string_view>{"--reports=/srv/apps", "--door=/bbs/node1/DOOR32.SYS"}}) {
    const CommandLine line = Parse(arguments);
    EXPECT_EQ(line.doorFile, "/bbs/node1/DOOR32.SYS");
    EXPECT_EQ(line.reports, "/srv/apps");
    EXPECT_EQ(line.error, "");
  }
  // A value is taken without looking at it, even when it reads like an option.
  EXPECT_EQ(Parse({"--door", "--telnet"}).doorFile, "--telnet") << "the next argument is the file";
  EXPECT_EQ(Parse({}).idleSeconds, 300u) << "five minutes";
  EXPECT_EQ(Parse({"--idle", "90"}).idleSeconds, 90u);
  // Zero is accepted as a value; RunForCaller then sets no idle limit.
  EXPECT_EQ(Parse({"--idle=0"}).idleSeconds, 0u);
}

}  // namespace
