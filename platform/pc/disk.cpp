#include "platform/pc/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

}  // namespace

Disk::Disk(std::filesystem::path directory) : directory_(std::move(directory)) {
  directoryFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

Disk::~Disk() {
  for (const auto& [handle, fd] : open_) ::close(fd);
  if (directoryFd_ >= 0) ::close(directoryFd_);
}

void Disk::FailNext(DiskOperation operation, int dosError) {
  faults_[operation].push_back(dosError);
}

bool Disk::Injected(DiskOperation operation, int& dosError) {
  auto it = faults_.find(operation);
  if (it == faults_.end() || it->second.empty()) return false;
  dosError = it->second.front();
  it->second.pop_front();
  return true;
}

int Disk::FreeHandle() const {
  int handle = kFirstFileHandle;
  while (open_.contains(handle)) ++handle;
  return handle;
}

int Disk::Open(const char* name, int flags, int& handle) {
  const int fd = ::openat(directoryFd_, name, flags | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  handle = FreeHandle();
  open_[handle] = fd;
  return 0;
}

int Disk::Create(const std::string& name, int& handle) {
  if (int error = 0; Injected(DiskOperation::Create, error)) return error;
  if (!PlainName(name) || directoryFd_ < 0) return kPathNotFound;
  const int error = Open(name.c_str(), O_CREAT | O_TRUNC, handle);
  return error == 0 ? 0 : DosError(error);
}

int Disk::CreateTemporary(std::string& name, int& handle) {
  if (int error = 0; Injected(DiskOperation::CreateTemporary, error)) return error;
  if (directoryFd_ < 0) return kPathNotFound;
  // Names KES00000.$$$ to KES99999.$$$, tried in turn from where the last
  // one was found.
  constexpr unsigned kNames = 100'000;
  for (unsigned tries = 0; tries < kNames; ++tries) {
    char candidate[16];
    std::snprintf(candidate, sizeof candidate, "KES%05u.$$$", temporaryCounter_);
    temporaryCounter_ = (temporaryCounter_ + 1) % kNames;
    const int error = Open(candidate, O_CREAT | O_EXCL, handle);
    if (error == 0) name = candidate;
    if (error != EEXIST) return error == 0 ? 0 : DosError(error);
  }
  return kAccessDenied;
}

int Disk::Write(int handle, std::span<const std::uint8_t> bytes) {
  if (int error = 0; Injected(DiskOperation::Write, error)) return error;
  const auto it = open_.find(handle);
  if (it == open_.end()) return kInvalidHandle;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(it->second, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that stops short means the disk is full: DOS reports it as a
    // write fault, whatever the host said.
    if (n <= 0) return kDiskWriteFault;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int Disk::Commit(int handle) {
  if (int error = 0; Injected(DiskOperation::Commit, error)) return error;
  const auto it = open_.find(handle);
  if (it == open_.end()) return kInvalidHandle;
  return ::fsync(it->second) == 0 ? 0 : DosError(errno);
}

int Disk::Close(int handle) {
  const auto it = open_.find(handle);
  int error = 0;
  if (Injected(DiskOperation::Close, error)) {
    if (it != open_.end()) {
      ::close(it->second);
      open_.erase(it);
    }
    return error;
  }
  if (it == open_.end()) return kInvalidHandle;
  const int fd = it->second;
  open_.erase(it);
  return ::close(fd) == 0 ? 0 : DosError(errno);
}

int Disk::Rename(const std::string& from, const std::string& to) {
  if (int error = 0; Injected(DiskOperation::Rename, error)) return error;
  if (!PlainName(from) || !PlainName(to) || directoryFd_ < 0) return kPathNotFound;
  return ::renameat(directoryFd_, from.c_str(), directoryFd_, to.c_str()) == 0 ? 0
                                                                               : DosError(errno);
}

int Disk::Delete(const std::string& name) {
  if (int error = 0; Injected(DiskOperation::Delete, error)) return error;
  if (!PlainName(name) || directoryFd_ < 0) return kPathNotFound;
  return ::unlinkat(directoryFd_, name.c_str(), 0) == 0 ? 0 : DosError(errno);
}

}  // namespace pc
