#include "platform/door/caller_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/headless/scratch_directory.h"

namespace door {
namespace {

namespace fs = std::filesystem;

TEST(CallerFolder, AReportsFolderGivenAsALinkIsTheFolderItNames) {
  headless::ScratchDirectory scratch;
  fs::create_directory(scratch.path() / "disk");
  fs::create_directory_symlink(scratch.path() / "disk", scratch.path() / "spool");
  std::string error;
  const auto folder = CallerFolder(scratch.path() / "spool", 42, error);
  ASSERT_TRUE(folder) << error;
  ASSERT_TRUE(MakeCallerFolder(*folder, error)) << error;
  EXPECT_TRUE(fs::is_directory(scratch.path() / "disk" / "42"));
  EXPECT_TRUE(ReportsWritable(scratch.path() / "spool", error)) << error;
  EXPECT_TRUE(MakeConnectionFolder(scratch.path() / "spool", error)) << error;
}

TEST(CallerFolder, ACallersOwnFolderThatIsALinkIsRefusedAsALink) {
  headless::ScratchDirectory scratch;
  fs::create_directory(scratch.path() / "elsewhere");
  fs::create_directory_symlink(scratch.path() / "elsewhere", scratch.path() / "42");
  std::string error;
  EXPECT_FALSE(CallerFolder(scratch.path(), 42, error));
  EXPECT_EQ(error,
            "the caller's folder " + (scratch.path() / "42").string() + " is a link, not a folder");
  EXPECT_FALSE(MakeCallerFolder(scratch.path() / "42", error));
  EXPECT_EQ(error,
            "the caller's folder " + (scratch.path() / "42").string() + " is a link, not a folder");
}

// A telnet caller's folder has the mode the umask leaves, as a door
// caller's has, so that a service's group may read the reports.
TEST(CallerFolder, ATelnetCallersFolderHasTheModeTheUmaskLeaves) {
  headless::ScratchDirectory scratch;
  const mode_t before = umask(027);
  std::string error;
  const auto folder = MakeConnectionFolder(scratch.path(), error);
  umask(before);
  ASSERT_TRUE(folder) << error;
  EXPECT_TRUE(folder->filename().string().starts_with("telnet-"));
  EXPECT_EQ(folder->filename().string().size(), 13u);
  struct stat status {};
  ASSERT_EQ(stat(folder->c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0750u);
}

}  // namespace
}  // namespace door
