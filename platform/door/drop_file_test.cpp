#include "platform/door/drop_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/scratch_directory.h"

namespace door {
namespace {

// Ends the last line too, so {"a", "b"} with LF gives "a\nb\n". The line counts expected in the
// errors rest on this: ten entries must be reported as 10 lines, with no empty eleventh.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Index 4 is the user record, 5 the real name, 6 the handle, 8 the minutes left and 10 the node.
// The tests overwrite entries by these positions.
std::vector<std::string> Door32(const std::string& comm, const std::string& handle) {
  return {comm, handle, "38400", "Mystic BBS 1.12", "42", "Jane Q. Public", "Pixel Witch", "30",
          "17", "1",    "3"};
}

// The 52-line DOOR.SYS; lines past the first `count` are cut off.
std::vector<std::string> DoorSys(std::size_t count = 52) {
  // Fields left empty here must not stop the parse, since the full form is expected to be accepted
  // as it stands.
  std::vector<std::string> lines(52, "");
  lines[0] = "COM0:";
  lines[3] = "1";
  lines[9] = "JANE Q. PUBLIC";
  lines[17] = "1234";
  lines[18] = "20";
  lines[19] = "GR";
  lines[20] = "25";
  lines[25] = "7";
  lines[35] = "Pixel Witch";
  lines.resize(count);
  return lines;
}

TEST(DropFile, Door32OnASocket) {
  std::string error;
  for (const std::string end : {"\r\n", "\n"}) {
    const auto drop = ParseDropFile(Joined(Door32("2", "5"), end), error);
    ASSERT_TRUE(drop) << error;
    EXPECT_EQ(drop->line, Line::Socket);
    EXPECT_EQ(drop->socket, 5);
    EXPECT_EQ(drop->userRecord, 42u);
    EXPECT_EQ(drop->realName, "Jane Q. Public");
    EXPECT_EQ(drop->handle, "Pixel Witch");
    // DOOR32.SYS gives whole minutes: 17 of them make 1020 seconds.
    EXPECT_EQ(drop->secondsLeft, 17u * 60);
  }
}

TEST(DropFile, Door32LocalAndSerialUseTheStandardStreams) {
  std::string error;
  for (const std::string comm : {"0", "1"}) {
    const auto drop = ParseDropFile(Joined(Door32(comm, "0"), "\r\n"), error);
    ASSERT_TRUE(drop) << error;
    EXPECT_EQ(drop->line, Line::StandardStreams) << comm;
  }
}

TEST(DropFile, DoorSysBothForms) {
  std::string error;
  const auto full = ParseDropFile(Joined(DoorSys(), "\r\n"), error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->line, Line::StandardStreams);
  EXPECT_EQ(full->userRecord, 7u);
  EXPECT_EQ(full->realName, "JANE Q. PUBLIC");
  EXPECT_EQ(full->handle, "Pixel Witch");
  EXPECT_EQ(full->secondsLeft, 1234u) << "the seconds are the finer count";

  // Cutting to 31 lines keeps the user record at index 25 but loses the alias at index 35.
  const auto old = ParseDropFile(Joined(DoorSys(31), "\n"), error);
  ASSERT_TRUE(old) << error;
  EXPECT_EQ(old->realName, "JANE Q. PUBLIC");
  EXPECT_EQ(old->handle, "") << "the 31-line form has no alias";

  std::vector<std::string> minutesOnly = DoorSys();
  // With zero seconds the minutes count instead, so 20 minutes give 1200.
  minutesOnly[17] = "0";
  const auto fromMinutes = ParseDropFile(Joined(minutesOnly, "\r\n"), error);
  ASSERT_TRUE(fromMinutes) << error;
  EXPECT_EQ(fromMinutes->secondsLeft, 20u * 60);
}

TEST(DropFile, NamesLoseControlCharactersAndBlanks) {
  std::vector<std::string> lines = Door32("2", "5");
  // Only the escape byte is dropped; the printable "[2J" after it stays in the name, where a
  // terminal shows it as text rather than clearing its screen.
  lines[5] = "  Jane\x1b[2J Q.\r ";
  lines[6] = "\tPixel\x7fWitch";
  std::string error;
  const auto drop = ParseDropFile(Joined(lines, "\r\n"), error);
  ASSERT_TRUE(drop) << error;
  EXPECT_EQ(drop->realName, "Jane[2J Q.");
  EXPECT_EQ(drop->handle, "PixelWitch");
}

TEST(DropFile, BadOnesAreRefusedWithAReason) {
  struct Case {
    std::string name;
    std::string text;
    std::string reason;  // a part of the error
  };
  // Takes the lines by value, so each case spoils its own copy.
  auto with = [](std::vector<std::string> lines, std::size_t at, const std::string& value) {
    lines[at] = value;
    return Joined(lines, "\r\n");
  };
  std::vector<std::string> shortDoor32 = Door32("2", "5");
  shortDoor32.pop_back();
  // After the first three rows, each takes a text that parses and spoils one field, so the refusal
  // can come from that field alone.
  const std::vector<Case> cases = {
      {"empty", "", "empty"},
      {"DOOR32.SYS of 10 lines", Joined(shortDoor32, "\r\n"), "10 lines"},
      {"DOOR.SYS of 30 lines", Joined(DoorSys(30), "\r\n"), "30 lines"},
      {"comm type 3", with(Door32("2", "5"), 0, "3"), "comm type 3"},
      {"comm type a word", with(Door32("2", "5"), 0, "telnet"), "comm type"},
      {"negative handle", with(Door32("2", "5"), 1, "-1"), "comm handle"},
      {"handle of too many digits", with(Door32("2", "5"), 1, "99999999999"), "comm handle"},
      {"user record with a path", with(Door32("2", "5"), 4, "../7"), "user record"},
      {"user record with a blank inside", with(Door32("2", "5"), 4, "4 2"), "user record"},
      {"user record empty", with(Door32("2", "5"), 4, ""), "user record"},
      {"minutes not a number", with(Door32("2", "5"), 8, "lots"), "minutes left"},
      {"DOOR.SYS record not a number", with(DoorSys(), 25, "7a"), "user record"},
      {"DOOR.SYS seconds negative", with(DoorSys(), 17, "-5"), "seconds left"},
      {"a real name of 256 characters", with(Door32("2", "5"), 5, std::string(256, 'J')),
       "line 6 of DOOR32.SYS is too long"},
      {"a DOOR.SYS alias of 1000 characters", with(DoorSys(), 35, std::string(1000, 'P')),
       "line 36 of DOOR.SYS is too long"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDropFile(c.text, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": one line";
  }
}

TEST(DropFile, ALineLongerThanAnyBoardWritesIsNamed) {
  std::vector<std::string> lines = Door32("2", "5");
  // 255 characters is the longest line accepted; the table above refuses 256.
  lines[5] = std::string(255, 'J');
  std::string error;
  const auto longest = ParseDropFile(Joined(lines, "\r\n"), error);
  ASSERT_TRUE(longest) << error;
  EXPECT_EQ(longest->realName, lines[5]);

  // A name of a mebibyte, more than is ever read of a drop file.
  lines[5] = std::string(1 << 20, 'J');
  headless::ScratchDirectory scratch;
  const std::filesystem::path path = scratch.path() / "DOOR32.SYS";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. Binary mode keeps the CR LF as written.
  std::ofstream(path, std::ios::binary) << Joined(lines, "\r\n");
  EXPECT_FALSE(ReadDropFile(path.string(), error));
  // The lines after the sixth lie beyond what is read, yet the error must name the long line
  // rather than report too few lines.
  EXPECT_EQ(error, "line 6 of DOOR32.SYS is too long (more than 255 characters)");
}

TEST(DropFile, TheNodeAndWhetherTheCallerIsLocal) {
  std::string error;
  const auto door32 = ParseDropFile(Joined(Door32("0", "0"), "\r\n"), error);
  ASSERT_TRUE(door32) << error;
  EXPECT_TRUE(door32->local);
  EXPECT_EQ(door32->node, "3");
  // A serial caller shares the standard streams with a local one, so `line` alone cannot tell them
  // apart.
  EXPECT_FALSE(ParseDropFile(Joined(Door32("1", "0"), "\r\n"), error)->local);
  EXPECT_FALSE(ParseDropFile(Joined(Door32("2", "5"), "\r\n"), error)->local);

  const auto doorSys = ParseDropFile(Joined(DoorSys(), "\r\n"), error);
  ASSERT_TRUE(doorSys) << error;
  EXPECT_TRUE(doorSys->local) << "COM0:";
  EXPECT_EQ(doorSys->node, "1");
  std::vector<std::string> serial = DoorSys();
  serial[0] = "COM1:";
  EXPECT_FALSE(ParseDropFile(Joined(serial, "\r\n"), error)->local);
}

TEST(DropFile, AMissingFileIsRefused) {
  std::string error;
  EXPECT_FALSE(ReadDropFile("/nonexistent/DOOR32.SYS", error));
  EXPECT_NE(error.find("/nonexistent/DOOR32.SYS"), std::string::npos) << error;
}

}  // namespace
}  // namespace door
