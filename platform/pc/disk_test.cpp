/*
 * Runs the file services against a real scratch directory and looks at what is left on the host:
 * contents, names, modes and links. Most tests go through the fixture's disk on the "work"
 * subdirectory, so a file that escaped it would show up beside it. Listing all names after a step
 * also reveals temporary files left behind. Faults come either from the host, by way of
 * permissions, limits or a deleted directory, or from FailNext. Cases that need a foreign owner
 * depend on running as root.
 */
#include "platform/pc/disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/headless/scratch_directory.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// The span only points into the text, which must outlive the call that uses it; a literal does.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DiskTest : public testing::Test {
 protected:
  // Disk opens its directory in the constructor, so "work" has to exist by then. Initialising
  // directory_ through MakeDirectory, ahead of disk_, sees to that.
  DiskTest() : directory_(MakeDirectory(scratch_)), disk_(directory_ / "work") {}

  static fs::path MakeDirectory(const headless::ScratchDirectory& scratch) {
    fs::create_directory(scratch.path() / "work");
    return scratch.path();
  }

  fs::path Path(const std::string& name) const { return directory_ / "work" / name; }

  // Every name in the working directory.
  std::set<std::string> Names() const {
    // Temporary files are listed as well, so comparing the whole set proves that none is left.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_ / "work"))
      names.insert(entry.path().filename().string());
    return names;
  }

  std::string Contents(const fs::path& path) const {
    // A file that is not there reads as an empty string, the same as an empty file, so tests that
    // care check for existence separately.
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
    // Returning here leaves the handle open; the file behind it has already been given up.
    if (const int error = disk_.Write(handle, Bytes(text))) return error;
    return disk_.Close(handle);
  }

  // Declared first and so destroyed last: disk_ may still remove temporary files in this directory
  // when it goes.
  const headless::ScratchDirectory scratch_;
  fs::path directory_;
  Disk disk_;
};

TEST_F(DiskTest, CreateWriteClose) {
  int handle = 0;
  ASSERT_EQ(disk_.Create("AB-ART.APP", handle), 0);
  EXPECT_GE(handle, 5);
  EXPECT_EQ(disk_.Write(handle, Bytes("line one\r\n")), 0);
  // An empty write succeeds without calling the host and does not disturb the text around it.
  EXPECT_EQ(disk_.Write(handle, Bytes("")), 0);
  EXPECT_EQ(disk_.Write(handle, Bytes("line two\r\n")), 0);
  EXPECT_EQ(disk_.Close(handle), 0);
  EXPECT_EQ(Contents(Path("AB-ART.APP")), "line one\r\nline two\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"AB-ART.APP"});
}

TEST(DiskFolder, IsMadeWithTheFirstFileAndOnlyThen) {
  const headless::ScratchDirectory scratch;
  const fs::path folder = scratch.path() / "caller";
  int makes = 0;
  bool canMake = false;
  // The maker reads canMake by reference, so the test can let it succeed later on the same disk.
  Disk disk(scratch.path(), [&]() -> std::optional<fs::path> {
    ++makes;
    if (!canMake) return std::nullopt;
    fs::create_directory(folder);
    return folder;
  });
  EXPECT_EQ(disk.directory(), fs::path()) << "not there yet";
  int handle = 0;
  EXPECT_EQ(disk.Create("AB-ART.APP", handle), 3) << "path not found while it cannot be made";
  // A bad name is refused before the maker is asked, so this call adds nothing to the count.
  EXPECT_EQ(disk.Create("../AB-ART.APP", handle), 3);
  EXPECT_FALSE(fs::exists(folder));
  canMake = true;
  for (const std::string name : {"AB-ART.APP", "CD-MUS.APP"}) {
    ASSERT_EQ(disk.Create(name, handle), 0);
    ASSERT_EQ(disk.Write(handle, Bytes("text")), 0);
    ASSERT_EQ(disk.Close(handle), 0);
  }
  // One attempt fails, the one for AB-ART.APP succeeds, and CD-MUS.APP finds the folder already
  // open, which makes two.
  EXPECT_EQ(makes, 2) << "tried at each Create until made, then never again";
  EXPECT_EQ(disk.directory(), folder);
  EXPECT_EQ(disk.writtenCount(), 2u);
  EXPECT_EQ(disk.lastWritten(), "CD-MUS.APP");
  EXPECT_TRUE(fs::exists(folder / "CD-MUS.APP"));
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1)
      << "nothing beside the folder";
}

TEST_F(DiskTest, CreateTruncatesAnExistingFile) {
  Put(Path("X.APP"), "a much longer old content");
  ASSERT_EQ(WriteWhole("X.APP", "new"), 0);
  EXPECT_EQ(Contents(Path("X.APP")), "new");
}

TEST_F(DiskTest, AFileAppearsWholeOnlyWhenClosed) {
  Put(Path("OLD.APP"), "old");
  int kept = 0, dropped = 0;
  {
    // A disk of its own, so that its destructor runs at the end of this block and the check below
    // sees what it leaves.
    Disk disk(directory_ / "work");
    ASSERT_EQ(disk.Create("OLD.APP", kept), 0);
    ASSERT_EQ(disk.Write(kept, Bytes("new")), 0);
    ASSERT_EQ(disk.Create("NEW.APP", dropped), 0);
    ASSERT_EQ(disk.Write(dropped, Bytes("never closed")), 0);
    EXPECT_EQ(Contents(Path("OLD.APP")), "old");
    EXPECT_FALSE(fs::exists(Path("NEW.APP")));
    ASSERT_EQ(disk.Close(kept), 0);
    EXPECT_EQ(Contents(Path("OLD.APP")), "new");
  }
  // The machine went with NEW.APP still open: nothing of it is left.
  EXPECT_EQ(Names(), std::set<std::string>{"OLD.APP"});
}

TEST_F(DiskTest, HandlesAreReusedOnceClosed) {
  int first = 0, second = 0;
  ASSERT_EQ(disk_.Create("A", first), 0);
  ASSERT_EQ(disk_.Create("B", second), 0);
  EXPECT_NE(first, second);
  ASSERT_EQ(disk_.Close(first), 0);
  int third = 0;
  ASSERT_EQ(disk_.Create("C", third), 0);
  // Handles 5 and 6 are given out; closing 5 makes it the lowest free one, so the third file gets
  // it.
  EXPECT_EQ(third, first);
}

TEST_F(DiskTest, NamesThatLeaveTheDirectoryAreRefused) {
  // The length 3 keeps the NUL inside the last name; built from the literal alone it would be just
  // "A" and be accepted.
  const std::vector<std::string> names = {
      "", ".", "..", "../ESCAPED", "sub/FILE", "/tmp/ABS", std::string("A\0B", 3)};
  for (const std::string& name : names) {
    int handle = 0;
    EXPECT_EQ(disk_.Create(name, handle), 3) << name;
  }
  EXPECT_FALSE(fs::exists(directory_ / "ESCAPED"));
  EXPECT_TRUE(Names().empty());
}

TEST_F(DiskTest, ALinkAtTheNameIsReplacedNotFollowed) {
  Put(directory_ / "outside", "keep");
  fs::create_symlink(directory_ / "outside", Path("LINK.APP"));
  // A link to nothing matters too: opening through it with O_CREAT would have made the absent file
  // outside the directory.
  fs::create_symlink(directory_ / "absent", Path("DANGLING.APP"));
  ASSERT_EQ(WriteWhole("LINK.APP", "fresh"), 0);
  ASSERT_EQ(WriteWhole("DANGLING.APP", "fresh too"), 0);
  EXPECT_FALSE(fs::is_symlink(Path("LINK.APP")));
  EXPECT_EQ(Contents(Path("LINK.APP")), "fresh");
  EXPECT_EQ(Contents(Path("DANGLING.APP")), "fresh too");
  EXPECT_EQ(Contents(directory_ / "outside"), "keep");
  EXPECT_FALSE(fs::exists(directory_ / "absent"));
}

// As DOS will not rewrite a read-only file, the machine will not replace
// one; a file it replaces keeps its mode and its owner.
TEST_F(DiskTest, AReplacedFileKeepsItsModeAndAReadOnlyOneIsRefused) {
  struct Case {
    const char* name;
    fs::perms mode;
    int error;
  };
  // The first two modes have no write bit for anyone and are refused, even for root. The other two
  // have one and must survive the replacement unchanged.
  const std::vector<Case> cases = {
      {"READ.APP", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, 5},
      {"NONE.APP", fs::perms::none, 5},
      {"OWNER.APP", fs::perms::owner_read | fs::perms::owner_write, 0},
      {"SHARED.APP", fs::perms::owner_all | fs::perms::group_write | fs::perms::others_read, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(Path(c.name), "old");
    fs::permissions(Path(c.name), c.mode);
    EXPECT_EQ(WriteWhole(c.name, "new"), c.error);
    // A refused file keeps its old text. Reading NONE.APP without privilege gives an empty string,
    // since its mode forbids it.
    EXPECT_EQ(Contents(Path(c.name)), c.error == 0 ? "new" : "old");
    EXPECT_EQ(fs::status(Path(c.name)).permissions(), c.mode);
  }
  // One name for each case means that neither a refusal nor a replacement left a temporary file.
  EXPECT_EQ(Names().size(), cases.size());
}

TEST_F(DiskTest, ANewFileTakesTheUsualModeAndAReplacedOneItsOwner) {
  ASSERT_EQ(WriteWhole("NEW.APP", "new"), 0);
  // Setting the mask is the way to read it; with a mask of 022 the expected mode is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat created {};
  ASSERT_EQ(::stat(Path("NEW.APP").c_str(), &created), 0);
  EXPECT_EQ(created.st_mode & 07777, 0666 & ~mask);

  // Only a privileged user can give a file away, so only one can keep it
  // given away.
  if (::geteuid() != 0) return;
  Put(Path("THEIRS.APP"), "old");
  ASSERT_EQ(::chown(Path("THEIRS.APP").c_str(), 65534, 65534), 0);
  ASSERT_EQ(WriteWhole("THEIRS.APP", "new"), 0);
  struct stat replaced {};
  ASSERT_EQ(::stat(Path("THEIRS.APP").c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_uid, 65534u);
  EXPECT_EQ(replaced.st_gid, 65534u);
  EXPECT_EQ(Contents(Path("THEIRS.APP")), "new");
}

TEST_F(DiskTest, HostErrorsBecomeDosErrors) {
  fs::create_directory(Path("DIR.APP"));
  int handle = 0;
  EXPECT_EQ(disk_.Create("DIR.APP", handle), 5);
  // Handle 99 was never given out, so both calls answer with invalid handle.
  EXPECT_EQ(disk_.Write(99, Bytes("x")), 6);
  EXPECT_EQ(disk_.Close(99), 6);

  // Constructing a disk on an absent directory succeeds; the failure surfaces at Create as path
  // not found.
  Disk nowhere(directory_ / "absent");
  EXPECT_EQ(nowhere.Create("A", handle), 3);
}

// A file that could not be created is kept with the host's reason, where
// the host gave one: DOS's messages alone would not tell it.
TEST_F(DiskTest, ACreationThatFailedKeepsTheHostsReason) {
  int handle = 0;
  Disk nowhere(directory_ / "absent");
  ASSERT_EQ(nowhere.Create("AB-ART.APP", handle), 3);
  ASSERT_TRUE(nowhere.lastFailure());
  EXPECT_EQ(nowhere.lastFailure()->operation, DiskOperation::Create);
  EXPECT_EQ(nowhere.lastFailure()->name, "AB-ART.APP");
  EXPECT_EQ(nowhere.lastFailure()->dosError, 3);
  EXPECT_EQ(nowhere.lastFailure()->hostError, ENOENT);

  // Refused by DOS's own rule: no host reason behind it.
  fs::create_directory(Path("DIR.APP"));
  ASSERT_EQ(disk_.Create("DIR.APP", handle), 5);
  ASSERT_TRUE(disk_.lastFailure());
  EXPECT_EQ(disk_.lastFailure()->operation, DiskOperation::Create);
  EXPECT_EQ(disk_.lastFailure()->hostError, 0);

  // A directory that no longer takes files.
  fs::remove_all(directory_ / "work");
  // The disk still holds its descriptor of the deleted directory. Looking up the name there gives
  // ENOENT, which counts as free, and then making the temporary file fails with ENOENT. That is
  // why the code is 2 here and not 3.
  ASSERT_EQ(disk_.Create("AB-ART.APP", handle), 2);
  EXPECT_EQ(disk_.lastFailure()->name, "AB-ART.APP");
  EXPECT_EQ(disk_.lastFailure()->hostError, ENOENT);
}

// A file-size limit stops a write short as a full disk does: a write fault,
// not the end of the process, and the file given up.
TEST_F(DiskTest, AFileSizeLimitIsAWriteFault) {
  Put(Path("AB-ART.APP"), "earlier");
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  // Only the soft limit is lowered, so it can be raised again afterwards. The first five bytes
  // fit; of the next five, three fit and the write after them fails with EFBIG.
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int handle = 0;
  // Results are gathered here and checked after the limit is restored, because the limit applies
  // to the whole process, including any output the test framework writes.
  const int created = disk_.Create("AB-ART.APP", handle);
  const int first = disk_.Write(handle, Bytes("12345"));
  const int second = disk_.Write(handle, Bytes("67890"));
  // The file is already given up, so this write and the Close repeat the stored error without
  // reaching the host.
  const int third = disk_.Write(handle, Bytes("x"));
  const int closed = disk_.Close(handle);
  ::setrlimit(RLIMIT_FSIZE, &before);

  EXPECT_EQ(created, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 101);
  EXPECT_EQ(third, 101);
  EXPECT_EQ(closed, 101);
  ASSERT_TRUE(disk_.lastFailure());
  EXPECT_EQ(disk_.lastFailure()->name, "AB-ART.APP");
  EXPECT_EQ(disk_.lastFailure()->dosError, 101);
  EXPECT_EQ(disk_.lastFailure()->hostError, EFBIG);
  EXPECT_EQ(Names(), std::set<std::string>{"AB-ART.APP"});
  EXPECT_EQ(Contents(Path("AB-ART.APP")), "earlier");
}

TEST_F(DiskTest, TemporaryFilesGetFreshNames) {
  // This name has the form of a temporary file but is too new to count as stale, so both Creates
  // leave it alone.
  Put(Path("KES00000.$$$"), "taken");
  int a = 0, b = 0;
  ASSERT_EQ(disk_.Create("A", a), 0);
  // The same target may be open twice: each handle has its own temporary file, and the one closed
  // last wins.
  ASSERT_EQ(disk_.Create("A", b), 0);
  std::set<std::string> names = Names();
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(Contents(Path("KES00000.$$$")), "taken");
  names.erase("KES00000.$$$");
  for (const std::string& name : names) {
    // Three letters, eight digits and a four-character suffix make 15.
    EXPECT_EQ(name.size(), 15u) << name;
    EXPECT_TRUE(name.starts_with("KES") && name.ends_with(".$$$")) << name;
  }
  ASSERT_EQ(disk_.Write(a, Bytes("first")), 0);
  ASSERT_EQ(disk_.Write(b, Bytes("second")), 0);
  ASSERT_EQ(disk_.Close(a), 0);
  ASSERT_EQ(disk_.Close(b), 0);
  EXPECT_EQ(Contents(Path("A")), "second");
  EXPECT_EQ(Names(), (std::set<std::string>{"A", "KES00000.$$$"}));
}

// A temporary file left by a run that ended before closing it (killed, or
// an earlier build) is removed by the next run; one another running
// program holds, one just made, and anything else are left alone.
TEST_F(DiskTest, StaleTemporaryFilesAreRemoved) {
  enum class Kind { File, Link, Theirs };
  struct Case {
    const char* name;
    Kind kind;
    bool old;
    bool held;
    bool removed;
  };
  // The first two are removed, one with eight digits and one with five. Each of the others differs
  // in one respect that saves it: a lock, its age, being a link, another owner, a letter beyond F,
  // another suffix, lower-case digits or a missing prefix.
  const std::vector<Case> cases = {
      {"KES0A1B2C3D.$$$", Kind::File, true, false, true},
      {"KES00007.$$$", Kind::File, true, false, true},
      {"KES0A1B2C3E.$$$", Kind::File, true, true, false},
      {"KES0A1B2C3F.$$$", Kind::File, false, false, false},
      {"KES0A1B2C40.$$$", Kind::Link, true, false, false},
      {"KES0A1B2C41.$$$", Kind::Theirs, true, false, false},
      {"KESNOTHEX.$$$", Kind::File, true, false, false},
      {"KES0A1B2C42.TMP", Kind::File, true, false, false},
      {"KES0a1b2c43.$$$", Kind::File, true, false, false},
      {"OTHER.$$$", Kind::File, true, false, false},
  };
  Put(directory_ / "outside", "keep");
  std::vector<int> holders;
  // Twice the waiting time, 120 seconds back, is clearly past the limit however slowly the test
  // runs.
  const timespec longAgo[2] = {{std::time(nullptr) - 2 * Disk::kStaleSeconds, 0},
                               {std::time(nullptr) - 2 * Disk::kStaleSeconds, 0}};
  for (const Case& c : cases) {
    if (c.kind == Kind::Link) {
      fs::create_symlink(directory_ / "outside", Path(c.name));
    } else {
      Put(Path(c.name), "left");
    }
    if (c.kind == Kind::Theirs && ::chown(Path(c.name).c_str(), 65534, 65534) != 0) {
      // Only a privileged user can make a file someone else's.
      ASSERT_NE(::geteuid(), 0u);
      // Without privilege the file stays the user's own, but it also keeps its fresh time, so it
      // is still expected to remain.
      continue;
    }
    if (c.old) {
      // Without the flag the time would be set on the link's target instead, and the link would
      // look new.
      ASSERT_EQ(::utimensat(AT_FDCWD, Path(c.name).c_str(), longAgo, AT_SYMLINK_NOFOLLOW), 0);
    }
    if (c.held) {
      // A flock belongs to the open file description, so this lock stands against the disk's own
      // open even within one process.
      holders.push_back(::open(Path(c.name).c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(::flock(holders.back(), LOCK_EX), 0);
    }
  }
  // Stale files are cleared during Create, so writing any file is enough to set it off.
  ASSERT_EQ(WriteWhole("AB-ART.APP", "report"), 0);
  for (const Case& c : cases) {
    // symlink_status looks at the link itself, so the answer does not depend on its target.
    EXPECT_EQ(fs::exists(fs::symlink_status(Path(c.name))), !c.removed) << c.name;
  }
  EXPECT_EQ(Contents(directory_ / "outside"), "keep");
  for (const int fd : holders) ::close(fd);
}

// While a file is in writing the signals that end a process wait, sent to
// this thread or to the process (which another thread may take); they are
// taken once the file is closed or given up.
TEST_F(DiskTest, EndingSignalsWaitWhileAFileIsInWriting) {
  // Static because a handler without captures cannot reach a local variable, and atomic because
  // the other thread may run the handler.
  static std::atomic<int> taken = 0;
  struct sigaction count {
  }, before{};
  count.sa_handler = [](int) { ++taken; };
  sigemptyset(&count.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &count, &before), 0);
  std::atomic<bool> stop = false;
  // Started before the first Create, while nothing is held, so that there is a second thread which
  // could take a signal sent to the process.
  std::thread other([&] {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });

  int a = 0, b = 0;
  ASSERT_EQ(disk_.Create("A", a), 0);
  ::raise(SIGTERM);
  for (int i = 0; i < 20; ++i) {
    ::kill(::getpid(), SIGTERM);
    // The pause gives the other thread time to take a signal if it were able to.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Counts are saved now and compared only after the old handler is back and the thread joined, so
  // a failed expectation cannot leave either behind.
  const int whileOne = taken;
  ASSERT_EQ(disk_.Create("B", b), 0);
  // B is still in writing, so closing A must not let the signals through.
  ASSERT_EQ(disk_.Close(a), 0);
  const int whileOther = taken;
  disk_.FailNext(DiskOperation::Write, 101);
  // The failed write gives up the last file in writing, which releases the signals although B's
  // handle is not yet closed.
  EXPECT_EQ(disk_.Write(b, Bytes("x")), 101);
  // The 21 signals sent while held raise the counter by one, as pending standard signals do not
  // queue up. The next one is taken directly and makes it two.
  const int afterwards = taken;
  ::raise(SIGTERM);
  const int unheld = taken;
  stop = true;
  other.join();
  ::sigaction(SIGTERM, &before, nullptr);

  EXPECT_EQ(whileOne, 0);
  EXPECT_EQ(whileOther, 0);
  EXPECT_EQ(afterwards, 1) << "those that waited are taken once";
  EXPECT_EQ(unheld, 2);
  EXPECT_EQ(disk_.Close(b), 101);
  EXPECT_EQ(Names(), std::set<std::string>{"A"});
}

TEST_F(DiskTest, InjectedFaultsNeverReachTheHost) {
  struct Case {
    DiskOperation operation;
    int code;
    std::optional<int> closedAfter;  // what closing the handle then gives, if there is one
  };
  // A failed write leaves its handle known, so closing it repeats 101. A failure while closing has
  // already released the handle, so a second Close gives 6. A failed Create gave no handle at all.
  const std::vector<Case> cases = {
      {DiskOperation::Create, 4, std::nullopt},
      {DiskOperation::Write, 101, 101},
      {DiskOperation::Commit, 5, 6},
      {DiskOperation::Close, 5, 6},
      {DiskOperation::Rename, 5, 6},
  };
  Put(Path("X"), "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    disk_.FailNext(c.operation, c.code);
    int handle = -1;
    // Stops at the first step that fails, so the one queued fault is used up in each round and
    // none carries over to the next.
    int error = disk_.Create("X", handle);
    if (error == 0) error = disk_.Write(handle, Bytes("text"));
    if (error == 0) error = disk_.Close(handle);
    EXPECT_EQ(error, c.code);
    EXPECT_EQ(Contents(Path("X")), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"X"});
    if (c.closedAfter) {
      EXPECT_EQ(disk_.Close(handle), *c.closedAfter);
    }
  }
  ASSERT_TRUE(disk_.lastFailure());
  // This record comes from the Write case: failures while closing are returned but not stored as
  // the last failure.
  EXPECT_EQ(disk_.lastFailure()->name, "X");
  EXPECT_EQ(disk_.lastFailure()->hostError, 0);
}

TEST_F(DiskTest, FaultsForOneOperationQueueUp) {
  disk_.FailNext(DiskOperation::Create, 4);
  disk_.FailNext(DiskOperation::Create, 5);
  int handle = 0;
  // Two queued faults are used in the order given, and the third call reaches the host.
  EXPECT_EQ(disk_.Create("Q", handle), 4);
  EXPECT_EQ(disk_.Create("Q", handle), 5);
  EXPECT_EQ(disk_.Create("Q", handle), 0);
  EXPECT_EQ(disk_.Write(handle, Bytes("3")), 0);
  EXPECT_EQ(disk_.Close(handle), 0);
  EXPECT_EQ(Contents(Path("Q")), "3");
}

}  // namespace
}  // namespace pc
