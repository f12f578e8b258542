#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/host/held_signals.h"

namespace pc {

// The steps a test can make fail. Commit (to the disk) and Rename (into
// place) are the steps of closing a file besides releasing its handle.
enum class DiskOperation { Create, Write, Commit, Close, Rename };

// A file that could not be written or created: its name, the DOS error
// code, the host's errno behind it (0 when a test made it fail or DOS's own
// rule refused it), and which of the two failed.
struct FileFailure {
  std::string name;
  int dosError = 0;
  int hostError = 0;
  DiskOperation operation = DiskOperation::Write;
};

// The machine's file services over one directory of the host. A file is
// created or truncated as DOS does it, but what is written goes to a
// temporary file beside it, which closing puts in place whole, with the
// mode and owner of the file it replaces. So a file is finished or never
// begun: until it is closed an earlier file of its name is untouched, and
// one never closed (its write failed, the program ended) never appears.
// While such a file is open the signals that end a process wait, and a
// file-size limit is a failed write. A test can make any step fail on
// demand with a DOS error code.
class Disk {
 public:
  // Makes the folder the files are to go to and gives its path; nothing
  // when it cannot be made.
  using FolderMaker = std::function<std::optional<std::filesystem::path>()>;

  // The files go to `directory`, or with `makeFolder` to the folder it
  // makes when the first file is created, so that a run that writes nothing
  // leaves nothing; a Create fails as a path not found while it cannot be
  // made.
  explicit Disk(std::filesystem::path directory = ".", FolderMaker makeFolder = {});
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // Empty while the folder is yet to be made.
  const std::filesystem::path& directory() const { return directory_; }
  // How many files have been put in place so far, and the last one's name.
  std::size_t writtenCount() const { return writtenCount_; }
  const std::string& lastWritten() const { return lastWritten_; }

  // The next `operation` fails with `dosError` instead of reaching the host;
  // faults for one operation queue up and are used in order. Whatever step
  // of closing fails, the handle is released and the file not put in place.
  void FailNext(DiskOperation operation, int dosError);

  // Create or truncate (3Ch). A file of that name that may not be written
  // (read-only, a directory) is refused with access denied, as DOS refuses
  // it; a link there is replaced, never followed.
  int Create(const std::string& name, int& handle);
  // A failed write gives up the file: it will not appear, and what stood at
  // its name stays. Later writes to it and its Close fail the same way.
  int Write(int handle, std::span<const std::uint8_t> bytes);
  int Close(int handle);

  // The last write or creation that failed, if any did.
  const std::optional<FileFailure>& lastFailure() const { return lastFailure_; }

  // How long a temporary file of this machine's, from a run that ended
  // before it could close it, is left before another run removes it. A
  // running machine holds a lock on each of its own, so it is never taken
  // for one of these; the wait covers the moment before that lock.
  static constexpr int kStaleSeconds = 60;

 private:
  struct OpenFile {
    int fd = -1;
    std::string name;
    std::string temporaryName;
    int failed = 0;  // the DOS error of a failed write; the file is given up
  };

  bool Injected(DiskOperation operation, int& dosError);
  // Whether the folder is there to be written in, made now if it is not.
  bool FolderReady();
  int FreeHandle() const;
  // 0, or why `name` may not be rewritten, with the host's errno behind it
  // in `hostError` (0 when DOS's own rule refuses it).
  int Refusal(const std::string& name, int& hostError) const;
  // Keeps why `name` could not be created; `dosError` returned.
  int CreateFailed(const std::string& name, int dosError, int hostError);
  // 0, or the host's errno.
  int CreateTemporary(std::string& name, int& fd);
  void RemoveStaleTemporaryFiles();
  void RemoveIfStale(const char* name);
  int PutInPlace(OpenFile& file);
  void TakeModeAndOwner(int fd, const std::string& name) const;
  void GiveUp(OpenFile& file);
  void HoldSignalsWhileWriting();
  // Once no file is in writing any more.
  void ReleaseSignalsUnlessWriting();

  std::filesystem::path directory_;
  FolderMaker makeFolder_;
  int directoryFd_ = -1;
  std::size_t writtenCount_ = 0;
  std::string lastWritten_;
  int directoryError_ = 0;  // the errno of opening the directory, if it failed
  std::map<DiskOperation, std::deque<int>> faults_;
  std::map<int, OpenFile> open_;  // DOS handle -> the file in writing
  std::optional<host::EndingSignalsHeld> signalsHeld_;
  std::optional<FileFailure> lastFailure_;
};

}  // namespace pc
