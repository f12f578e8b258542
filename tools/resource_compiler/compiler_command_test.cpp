// Runs the built compiler as the build does, on a sound and a malformed source.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own for the source, the output and the diagnostics. Run
// always writes to out.cpp and stderr.txt there, which the tests then inspect.
class CompilerCommand : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("resource_compiler_test_" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // compiler starts. Binary mode keeps line ends as given.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The compiler's exit status; its diagnostics land in "stderr.txt".
  int Run(const std::string& kind, const std::string& source, const std::string& variable) {
    // The shell splits this line, so paths are quoted against blanks; kind and variable go in bare
    // and must be single words.
    const std::string command = std::string("\"") + KESTRION_RESOURCE_COMPILER + "\" " + kind +
                                " \"" + (dir_ / source).string() + "\" \"" +
                                (dir_ / "out.cpp").string() + "\" " + variable + " 2>\"" +
                                (dir_ / "stderr.txt").string() + "\"";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code has to be extracted.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

std::string PlainScreen() {
  std::string text = "[characters]\n";
  for (int row = 0; row < 25; ++row) text += "|" + std::string(80, ' ') + "|\n";
  text += "[foreground]\n";
  for (int row = 0; row < 25; ++row) text += std::string(80, '7') + "\n";
  text += "[background]\n";
  for (int row = 0; row < 25; ++row) text += std::string(80, '0') + "\n";
  return text;
}

TEST_F(CompilerCommand, WritesTheDefinitionOfASoundScreen) {
  Write("plain.txt", PlainScreen());
  ASSERT_EQ(Run("screen", "plain.txt", "plain"), 0) << Read("stderr.txt");
  EXPECT_NE(Read("out.cpp").find("const std::array<std::uint8_t, 4000> plain = {"),
            std::string::npos);
}

TEST_F(CompilerCommand, FailsWithFileAndLineAndWritesNothingForAMalformedSource) {
  std::string text = PlainScreen();
  text.replace(text.find("[foreground]\n") + 13, 1, "X");
  Write("bad.txt", text);
  EXPECT_EQ(Run("screen", "bad.txt", "bad"), 1);
  EXPECT_EQ(Read("stderr.txt"), (dir_ / "bad.txt").string() +
                                    ":28: 'X' in column 1 is not a colour digit (0-9, A-F)\n");
  // Read returns an empty string for an absent file as well as an empty one, so absence is tested
  // directly.
  EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
}

TEST_F(CompilerCommand, FailsOnAFontWithGlyphsMissing) {
  // A comment supplies no glyph, so the error names 00, the first one expected.
  Write("font.txt", "# empty font\n");
  EXPECT_EQ(Run("font", "font.txt", "pc::kRomFont"), 1);
  EXPECT_EQ(Read("stderr.txt"), (dir_ / "font.txt").string() +
                                    ":1: font ends before glyph 00; all 256 glyphs are required\n");
}

}  // namespace
