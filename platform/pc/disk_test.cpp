#include "platform/pc/disk.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace pc {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DiskTest : public testing::Test {
 protected:
  DiskTest() : directory_(MakeDirectory()), disk_(directory_ / "work") {}
  ~DiskTest() override { fs::remove_all(directory_); }

  static fs::path MakeDirectory() {
    std::string pattern = (fs::temp_directory_path() / "disk-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    fs::create_directory(fs::path(pattern) / "work");
    return pattern;
  }

  fs::path Path(const std::string& name) const { return directory_ / "work" / name; }

  std::string Contents(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  void Put(const fs::path& path, std::string_view text) const {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Creates `name`, writes `text` and closes it; the DOS error of the first step that failed.
  int WriteWhole(const std::string& name, std::string_view text) {
    int handle = 0;
    if (const int error = disk_.Create(name, handle)) return error;
    if (const int error = disk_.Write(handle, Bytes(text))) return error;
    return disk_.Close(handle);
  }

  fs::path directory_;
  Disk disk_;
};

TEST_F(DiskTest, CreateWriteCommitClose) {
  int handle = 0;
  ASSERT_EQ(disk_.Create("AB-ART.APP", handle), 0);
  EXPECT_GE(handle, 5);
  EXPECT_EQ(disk_.Write(handle, Bytes("line one\r\n")), 0);
  EXPECT_EQ(disk_.Write(handle, Bytes("")), 0);
  EXPECT_EQ(disk_.Write(handle, Bytes("line two\r\n")), 0);
  EXPECT_EQ(disk_.Commit(handle), 0);
  EXPECT_EQ(disk_.Close(handle), 0);
  EXPECT_EQ(Contents(Path("AB-ART.APP")), "line one\r\nline two\r\n");
}

TEST_F(DiskTest, CreateTruncatesAnExistingFile) {
  Put(Path("X.APP"), "a much longer old content");
  ASSERT_EQ(WriteWhole("X.APP", "new"), 0);
  EXPECT_EQ(Contents(Path("X.APP")), "new");
}

TEST_F(DiskTest, HandlesAreReusedOnceClosed) {
  int first = 0, second = 0;
  ASSERT_EQ(disk_.Create("A", first), 0);
  ASSERT_EQ(disk_.Create("B", second), 0);
  EXPECT_NE(first, second);
  ASSERT_EQ(disk_.Close(first), 0);
  int third = 0;
  ASSERT_EQ(disk_.Create("C", third), 0);
  EXPECT_EQ(third, first);
}

TEST_F(DiskTest, NamesThatLeaveTheDirectoryAreRefused) {
  const std::vector<std::string> names = {
      "", ".", "..", "../ESCAPED", "sub/FILE", "/tmp/ABS", std::string("A\0B", 3)};
  for (const std::string& name : names) {
    int handle = 0;
    EXPECT_EQ(disk_.Create(name, handle), 3) << name;
    EXPECT_EQ(disk_.Rename(name, "OK"), 3) << name;
    EXPECT_EQ(disk_.Rename("OK", name), 3) << name;
    EXPECT_EQ(disk_.Delete(name), 3) << name;
  }
  EXPECT_FALSE(fs::exists(directory_ / "ESCAPED"));
}

TEST_F(DiskTest, CreateDoesNotFollowASymlink) {
  Put(directory_ / "outside", "keep");
  fs::create_symlink(directory_ / "outside", Path("LINK.APP"));
  EXPECT_EQ(WriteWhole("LINK.APP", "overwritten"), 5);
  EXPECT_EQ(Contents(directory_ / "outside"), "keep");
}

TEST_F(DiskTest, RenameReplacesTheTargetAndASymlinkThere) {
  Put(Path("NEW"), "new");
  Put(Path("OLD"), "old");
  EXPECT_EQ(disk_.Rename("NEW", "OLD"), 0);
  EXPECT_EQ(Contents(Path("OLD")), "new");
  EXPECT_FALSE(fs::exists(Path("NEW")));

  Put(directory_ / "outside", "keep");
  fs::create_symlink(directory_ / "outside", Path("TARGET"));
  Put(Path("SOURCE"), "fresh");
  EXPECT_EQ(disk_.Rename("SOURCE", "TARGET"), 0);
  EXPECT_FALSE(fs::is_symlink(Path("TARGET")));
  EXPECT_EQ(Contents(Path("TARGET")), "fresh");
  EXPECT_EQ(Contents(directory_ / "outside"), "keep");
}

TEST_F(DiskTest, HostErrorsBecomeDosErrors) {
  fs::create_directory(Path("DIR.APP"));
  int handle = 0;
  EXPECT_EQ(disk_.Create("DIR.APP", handle), 5);
  EXPECT_EQ(disk_.Rename("MISSING", "OTHER"), 2);
  EXPECT_EQ(disk_.Delete("MISSING"), 2);
  EXPECT_EQ(disk_.Write(99, Bytes("x")), 6);
  EXPECT_EQ(disk_.Commit(99), 6);
  EXPECT_EQ(disk_.Close(99), 6);

  Disk nowhere(directory_ / "absent");
  EXPECT_EQ(nowhere.Create("A", handle), 3);
}

TEST_F(DiskTest, AFullDiskIsAWriteFault) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Disk devices("/dev");
  int handle = 0;
  ASSERT_EQ(devices.Create("full", handle), 0);
  EXPECT_EQ(devices.Write(handle, Bytes("report")), 101);
  EXPECT_EQ(devices.Close(handle), 0);
}

TEST_F(DiskTest, TemporaryFilesGetFreshNames) {
  Put(Path("KES00000.$$$"), "taken");
  std::string first, second;
  int a = 0, b = 0;
  ASSERT_EQ(disk_.CreateTemporary(first, a), 0);
  ASSERT_EQ(disk_.CreateTemporary(second, b), 0);
  EXPECT_NE(first, "KES00000.$$$");
  EXPECT_NE(first, second);
  EXPECT_TRUE(fs::exists(Path(first)));
  EXPECT_TRUE(fs::exists(Path(second)));
  EXPECT_EQ(Contents(Path("KES00000.$$$")), "taken");
  EXPECT_LE(first.size(), 12u);  // an 8.3 name
}

TEST_F(DiskTest, InjectedFaultsNeverReachTheHost) {
  struct Case {
    DiskOperation operation;
    int code;
    std::optional<std::string> file;  // what X holds afterwards, if it exists
  };
  const std::vector<Case> cases = {
      {DiskOperation::Create, 4, std::nullopt},
      {DiskOperation::Write, 101, ""},
      {DiskOperation::Commit, 5, "text"},
      {DiskOperation::Close, 5, "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    fs::remove(Path("X"));
    disk_.FailNext(c.operation, c.code);
    int handle = 0;
    int error = disk_.Create("X", handle);
    if (error == 0) error = disk_.Write(handle, Bytes("text"));
    if (error == 0) error = disk_.Commit(handle);
    if (error == 0) error = disk_.Close(handle);
    EXPECT_EQ(error, c.code);
    EXPECT_EQ(fs::exists(Path("X")) ? std::optional(Contents(Path("X"))) : std::nullopt, c.file);
    // The fault was used up: the handle, if any, is still open except after Close.
    if (c.operation == DiskOperation::Write || c.operation == DiskOperation::Commit) {
      EXPECT_EQ(disk_.Close(handle), 0);
    } else if (c.operation == DiskOperation::Close) {
      EXPECT_EQ(disk_.Close(handle), 6);
    }
  }
}

TEST_F(DiskTest, InjectedFaultsForRenameAndDeleteLeaveFilesAlone) {
  Put(Path("A"), "a");
  disk_.FailNext(DiskOperation::Rename, 5);
  disk_.FailNext(DiskOperation::Delete, 5);
  EXPECT_EQ(disk_.Rename("A", "B"), 5);
  EXPECT_EQ(disk_.Delete("A"), 5);
  EXPECT_TRUE(fs::exists(Path("A")));
  std::string name;
  int handle = 0;
  disk_.FailNext(DiskOperation::CreateTemporary, 4);
  EXPECT_EQ(disk_.CreateTemporary(name, handle), 4);
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()), 1);
}

TEST_F(DiskTest, FaultsForOneOperationQueueUp) {
  disk_.FailNext(DiskOperation::Write, 101);
  disk_.FailNext(DiskOperation::Write, 5);
  int handle = 0;
  ASSERT_EQ(disk_.Create("Q", handle), 0);
  EXPECT_EQ(disk_.Write(handle, Bytes("1")), 101);
  EXPECT_EQ(disk_.Write(handle, Bytes("2")), 5);
  EXPECT_EQ(disk_.Write(handle, Bytes("3")), 0);
  EXPECT_EQ(disk_.Close(handle), 0);
  EXPECT_EQ(Contents(Path("Q")), "3");
}

}  // namespace
}  // namespace pc
