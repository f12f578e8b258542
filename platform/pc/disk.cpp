/*
 * Carries out DOS-style create, write and close on one host directory, reached through a
 * descriptor so that later steps do not depend on its path. Create checks the name and opens a
 * locked temporary file, Write appends to it, and Close syncs it, gives it its mode and renames it
 * over the target. Failures come back as DOS error codes, and a step that fails leads to GiveUp,
 * which removes the temporary file. The table of open files also decides how long ending signals
 * stay held.
 */
#include "platform/pc/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

namespace pc {

namespace {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kNoHandles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kNotSameDevice = 17;
constexpr int kGeneralFailure = 31;
constexpr int kDiskWriteFault = 101;
// 0-4 are the standard DOS handles.
constexpr int kFirstFileHandle = 5;

// Temporary files are KES, eight hex digits and .$$$; earlier builds named
// them KES and five digits.
constexpr std::string_view kTemporaryPrefix = "KES";
constexpr std::string_view kTemporarySuffix = ".$$$";

// Several host errors share one DOS code, so the mapping cannot be reversed; callers that need the
// exact reason keep the errno as well. Anything not listed becomes a general failure.
int DosError(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kNoHandles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case EXDEV:
      return kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
      return kDiskWriteFault;
    default:
      return kGeneralFailure;
  }
}

// A DOS program names files in the current directory only; anything that
// would reach another directory is refused as a path that does not exist.
bool PlainName(const std::string& name) {
  // The explicit length 2 puts the NUL into the searched set. A name holding one would otherwise
  // be cut short at c_str() and reach a different file.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

bool TemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return false;
  // Prefix and suffix share no character, so a name that passed both tests has at least seven and
  // the subtraction cannot wrap around.
  const std::string_view digits = name.substr(
      kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  // Five to eight digits take in both naming forms.
  if (digits.size() < 5 || digits.size() > 8) return false;
  for (const char c : digits) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

mode_t CurrentUmask() {
  // The mask can be read through umask only by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

// directory_ is declared before makeFolder_, so makeFolder is tested here before it is moved from.
// A directory that does not open is not reported at once: the errno is kept for the first Create.
Disk::Disk(std::filesystem::path directory, FolderMaker makeFolder)
    : directory_(makeFolder ? std::filesystem::path() : std::move(directory)),
      makeFolder_(std::move(makeFolder)) {
  if (makeFolder_) return;
  directoryFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ < 0) directoryError_ = errno;
}

bool Disk::FolderReady() {
  if (directoryFd_ >= 0) return true;
  if (!makeFolder_) return false;
  // Until this succeeds the maker stays set and is asked again at the next Create; afterwards the
  // open descriptor answers at the top.
  const std::optional<std::filesystem::path> made = makeFolder_();
  if (!made) return false;
  directoryFd_ = ::open(made->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directoryFd_ < 0) {
    directoryError_ = errno;
    return false;
  }
  directory_ = *made;
  makeFolder_ = nullptr;
  return true;
}

Disk::~Disk() {
  // The unlinking in GiveUp goes through directoryFd_, so the files have to go before it is
  // closed.
  for (auto& [handle, file] : open_) GiveUp(file);
  if (directoryFd_ >= 0) ::close(directoryFd_);
}

void Disk::FailNext(DiskOperation operation, int dosError) {
  faults_[operation].push_back(dosError);
}

// Takes one queued fault off the front and gives its code; without one, dosError is left as it
// was.
bool Disk::Injected(DiskOperation operation, int& dosError) {
  auto it = faults_.find(operation);
  if (it == faults_.end() || it->second.empty()) return false;
  dosError = it->second.front();
  it->second.pop_front();
  return true;
}

// Gives the lowest free number from 5 up: with 5 and 7 open it is 6.
int Disk::FreeHandle() const {
  int handle = kFirstFileHandle;
  while (open_.contains(handle)) ++handle;
  return handle;
}

int Disk::Refusal(const std::string& name, int& hostError) const {
  struct stat found {};
  if (::fstatat(directoryFd_, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
    // A name that is not there is free to use. A directory deleted while open also ends up here,
    // and then fails in CreateTemporary.
    if (errno == ENOENT) return 0;
    hostError = errno;
    return DosError(hostError);
  }
  // The rename replaces the link itself, so the mode of what it points to does not matter.
  if (S_ISLNK(found.st_mode)) return 0;
  if (S_ISDIR(found.st_mode)) return kAccessDenied;
  // No write permission for anyone is the read-only attribute, even to a
  // user whom the host would let write it.
  if ((found.st_mode & 0222) == 0) return kAccessDenied;
  // A rename needs write permission on the directory, not on the file it replaces, so the file's
  // own permission has to be asked for here.
  if (::faccessat(directoryFd_, name.c_str(), W_OK, AT_EACCESS) != 0) {
    hostError = errno;
    return DosError(hostError);
  }
  return 0;
}

int Disk::CreateFailed(const std::string& name, int dosError, int hostError) {
  lastFailure_ = FileFailure{name, dosError, hostError, DiskOperation::Create};
  return dosError;
}

int Disk::CreateTemporary(std::string& name, int& fd) {
  std::random_device random;
  constexpr int kTries = 100;
  // O_EXCL makes a taken name fail with EEXIST, which draws another number; any other error ends
  // the search at once.
  for (int tries = 0; tries < kTries; ++tries) {
    // Three letters, eight digits, four suffix characters and the closing NUL fill the 16 bytes
    // exactly.
    char candidate[16];
    std::snprintf(candidate, sizeof candidate, "KES%08X.$$$", static_cast<unsigned>(random()));
    // Only its owner can read it until it is put in place with its mode.
    fd = ::openat(directoryFd_, candidate, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                  0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    // Held until the file is put in place or removed: the mark that a
    // running program is writing it.
    ::flock(fd, LOCK_EX);
    name = candidate;
    return 0;
  }
  return EEXIST;
}

void Disk::RemoveStaleTemporaryFiles() {
  // Opened anew because closedir closes the descriptor it was given, and directoryFd_ must outlive
  // the scan.
  const int fd = ::openat(directoryFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* const entries = ::fdopendir(fd);
  if (entries == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (TemporaryName(entry->d_name)) RemoveIfStale(entry->d_name);
  }
  ::closedir(entries);
}

void Disk::RemoveIfStale(const char* name) {
  struct stat found {};
  if (::fstatat(directoryFd_, name, &found, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(found.st_mode) || found.st_uid != ::geteuid()) return;
  if (std::time(nullptr) - found.st_mtime < kStaleSeconds) return;
  // O_NONBLOCK keeps the open from waiting should the name have become a FIFO since it was looked
  // at.
  const int fd = ::openat(directoryFd_, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  // The lock fails at once if a running program holds the file. Comparing device and inode makes
  // sure that the file locked is the one whose age and owner were checked.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
      opened.st_ino == found.st_ino && opened.st_dev == found.st_dev) {
    ::unlinkat(directoryFd_, name, 0);
  }
  ::close(fd);
}

void Disk::HoldSignalsWhileWriting() {
  if (!signalsHeld_) signalsHeld_.emplace();
}

void Disk::ReleaseSignalsUnlessWriting() {
  for (const auto& [handle, file] : open_) {
    // A file whose write failed stays in the table with fd -1 and so does not keep the signals
    // held.
    if (file.fd >= 0) return;
  }
  signalsHeld_.reset();
}

int Disk::Create(const std::string& name, int& handle) {
  // An injected fault comes before all checks, so it is used up even by a name that would be
  // refused.
  if (int error = 0; Injected(DiskOperation::Create, error)) return CreateFailed(name, error, 0);
  if (!PlainName(name)) return CreateFailed(name, kPathNotFound, 0);
  if (!FolderReady()) return CreateFailed(name, kPathNotFound, directoryError_);
  if (int hostError = 0, error = Refusal(name, hostError); error != 0)
    return CreateFailed(name, error, hostError);
  RemoveStaleTemporaryFiles();
  // From before the temporary file exists, so that no signal can leave it.
  HoldSignalsWhileWriting();
  OpenFile file;
  file.name = name;
  if (const int error = CreateTemporary(file.temporaryName, file.fd); error != 0) {
    ReleaseSignalsUnlessWriting();
    return CreateFailed(name, DosError(error), error);
  }
  handle = FreeHandle();
  open_[handle] = std::move(file);
  return 0;
}

// Can be called again without effect: each step clears its field. After a successful PutInPlace
// both are already cleared.
void Disk::GiveUp(OpenFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  if (!file.temporaryName.empty()) ::unlinkat(directoryFd_, file.temporaryName.c_str(), 0);
  file.temporaryName.clear();
}

int Disk::Write(int handle, std::span<const std::uint8_t> bytes) {
  const auto it = open_.find(handle);
  int error = 0;
  int hostError = 0;
  if (!Injected(DiskOperation::Write, error)) {
    if (it == open_.end()) return kInvalidHandle;
    if (it->second.failed != 0) return it->second.failed;
    std::size_t done = 0;
    while (done < bytes.size() && error == 0) {
      const ssize_t n = ::write(it->second.fd, bytes.data() + done, bytes.size() - done);
      // Interrupted before anything was written, so the same bytes are tried again; a partial
      // write continues from done.
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      // A write that stops short means the disk is full: DOS reports it as
      // a write fault, whatever the host said.
      hostError = n < 0 ? errno : ENOSPC;
      error = kDiskWriteFault;
    }
    if (error == 0) return 0;
  }
  // Reached by an injected fault on an unknown handle: there is no file to mark, so just the code
  // is returned.
  if (it == open_.end()) return error;
  it->second.failed = error;
  lastFailure_ = FileFailure{it->second.name, error, hostError};
  GiveUp(it->second);
  ReleaseSignalsUnlessWriting();
  return error;
}

int Disk::PutInPlace(OpenFile& file) {
  int error = 0;
  // An injected fault short-circuits the condition and fsync is not called.
  if (!Injected(DiskOperation::Commit, error) && ::fsync(file.fd) != 0) error = DosError(errno);
  if (error != 0) return error;
  TakeModeAndOwner(file.fd, file.name);
  const int fd = file.fd;
  // Cleared before closing, so that GiveUp cannot close the same number a second time when a later
  // step fails.
  file.fd = -1;
  if (Injected(DiskOperation::Close, error)) {
    ::close(fd);
    return error;
  }
  if (::close(fd) != 0) return DosError(errno);
  if (Injected(DiskOperation::Rename, error)) return error;
  if (::renameat(directoryFd_, file.temporaryName.c_str(), directoryFd_, file.name.c_str()) != 0)
    return DosError(errno);
  file.temporaryName.clear();
  // The new name on the disk as well; a file system that cannot say so has
  // it there all the same.
  ::fsync(directoryFd_);
  ++writtenCount_;
  lastWritten_ = file.name;
  return 0;
}

// The owner is set before the mode because changing the owner can clear the set-user-ID and
// set-group-ID bits.
void Disk::TakeModeAndOwner(int fd, const std::string& name) const {
  struct stat replaced {};
  if (::fstatat(directoryFd_, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(replaced.st_mode)) {
    ::fchmod(fd, 0666 & ~CurrentUmask());
    return;
  }
  // Only a privileged user can give a file away; anyone can keep its group
  // if they are in it.
  if ((replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) &&
      ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
    [[maybe_unused]] const int kept = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  }
  ::fchmod(fd, replaced.st_mode & 07777);
}

int Disk::Close(int handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) {
    int error = 0;
    return Injected(DiskOperation::Close, error) ? error : kInvalidHandle;
  }
  // Taken out of the table first, so the handle is free again and no longer counts as writing
  // whichever way closing ends.
  OpenFile file = std::move(it->second);
  open_.erase(it);
  const int error = file.failed != 0 ? file.failed : PutInPlace(file);
  GiveUp(file);
  ReleaseSignalsUnlessWriting();
  return error;
}

}  // namespace pc
