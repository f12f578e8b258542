/*
 * Tests the cursor check against two sources of terminfo entries, the system's own folders and
 * entries built byte by byte in a temporary folder, and then the order of the search folders. The
 * last test changes environment variables of the whole process, so it has to put HOME back before
 * other tests run.
 */
#include "platform/terminal/cursor_addressing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace terminal {
namespace {

const std::vector<std::filesystem::path> kSystem = {"/etc/terminfo", "/lib/terminfo",
                                                    "/usr/share/terminfo"};

// The glasstty row needs that entry installed in one of the system's folders: with no entry the
// answer would be true. The empty name and "dumb" are decided before any file is opened.
TEST(CursorAddressingTest, TheSystemsEntriesSayWhichTerminalsCanMoveTheCursor) {
  const struct {
    const char* term;
    bool can;
  } cases[] = {
      {"xterm-256color", true}, {"screen", true}, {"linux", true},
      {"glasstty", false},  // an entry without cursor addressing
      {"dumb", false},          {"", false},      {"a-terminal-with-no-entry", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CanAddressCursor(c.term, kSystem), c.can) << c.term;
}

// A compiled terminfo entry whose strings are all absent but for
// cursor_address, given as `cursorAddress` (an offset, -1 absent, -2
// cancelled), in the 16-bit or the 32-bit numbers format.
std::string Entry(int cursorAddress, bool wideNumbers, int strings = 11) {
  std::string entry;
  // Low byte first. A negative value keeps its two's complement bits, so -1 is written as FF FF
  // and reads back as -1.
  const auto put = [&](int value) {
    entry += static_cast<char>(value & 0xFF);
    entry += static_cast<char>((value >> 8) & 0xFF);
  };
  const std::string names = "made|a made entry";
  put(wideNumbers ? 01036 : 0432);
  // The size of the names counts their closing NUL: 17 characters and 1 make 18.
  put(static_cast<int>(names.size()) + 1);
  put(1);  // one boolean, so the numbers need a byte of padding
  put(2);  // numbers
  put(strings);
  put(4);  // string table
  entry += names;
  entry += '\0';
  entry += '\1';
  // 12 bytes of header, 18 of names and 1 boolean make 31, so one zero byte moves the numbers to
  // offset 32.
  if (entry.size() % 2 != 0) entry += '\0';
  for (int i = 0; i < 2; ++i) {
    put(80);
    // The high half of a 32-bit number. It moves the string offsets from 36 to 40, so a reader
    // that takes the wrong width looks in the wrong place.
    if (wideNumbers) put(0);
  }
  // With fewer than 11 strings the loop never reaches cursor_address, and the entry ends up
  // without one.
  for (int i = 0; i < strings; ++i) put(i == 10 ? cursorAddress : -1);
  entry += "\x1b[H";
  entry += '\0';
  return entry;
}

TEST(CursorAddressingTest, ReadsTheCursorAddressOfEachFormat) {
  const std::filesystem::path directory =
      std::filesystem::path(::testing::TempDir()) / "cursor-addressing-terminfo";
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory / "m");
  std::filesystem::create_directories(directory / "6e");  // "n", filed by its code
  // "not an entry" is exactly 12 bytes, as long as a header, so it is the magic number that
  // rejects it. The kind then counts as having no entry, which gives true.
  const struct {
    const char* term;
    std::string entry;
    bool can;
  } cases[] = {
      {"made-short", Entry(0, false), true},           {"made-wide", Entry(0, true), true},
      {"made-absent", Entry(-1, false), false},        {"made-cancelled", Entry(-2, true), false},
      {"made-few-strings", Entry(0, false, 5), false}, {"named-by-code", Entry(0, false), true},
      {"made-broken", "not an entry", true},
  };
  for (const auto& c : cases) {
    const std::string folder = c.term[0] == 'n' ? "6e" : "m";
    // The temporary stream closes at the end of this statement, so the entry is on disk before it
    // is read back.
    std::ofstream(directory / folder / c.term, std::ios::binary) << c.entry;
    EXPECT_EQ(CanAddressCursor(c.term, {directory}), c.can) << c.term;
  }
  // An entry in the first folder is the one that counts.
  EXPECT_FALSE(CanAddressCursor("made-absent", {directory, "/usr/share/terminfo"}));
  std::filesystem::remove_all(directory);
}

TEST(CursorAddressingTest, LooksWhereNcursesLooks) {
  const char* home = std::getenv("HOME");
  // Copied before setenv, which may invalidate the pointer from getenv.
  const std::string ownHome = home != nullptr ? home : "";
  setenv("TERMINFO", "/own", 1);
  setenv("HOME", "/home/someone", 1);
  // The empty part between the two colons stands for the system's folders, which therefore appear
  // twice in the expected list: here and at the end.
  setenv("TERMINFO_DIRS", "/first::/last", 1);
  const std::vector<std::filesystem::path> expected = {
      "/own",          "/home/someone/.terminfo", "/first", "/etc/terminfo",
      "/lib/terminfo", "/usr/share/terminfo",     "/last",  "/etc/terminfo",
      "/lib/terminfo", "/usr/share/terminfo"};
  EXPECT_EQ(TerminfoDirectories(), expected);
  unsetenv("TERMINFO");
  unsetenv("TERMINFO_DIRS");
  setenv("HOME", ownHome.c_str(), 1);
}

}  // namespace
}  // namespace terminal
