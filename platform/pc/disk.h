#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <span>
#include <string>

namespace pc {

enum class DiskOperation { Create, CreateTemporary, Write, Commit, Close, Rename, Delete };

// The machine's file services over one directory of the host. A test can
// make any operation fail on demand with a DOS error code.
class Disk {
 public:
  explicit Disk(std::filesystem::path directory = ".");
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

  // The next `operation` fails with `dosError` instead of reaching the host;
  // faults for one operation queue up and are used in order. A failed Close
  // still releases the handle; a failed Write writes nothing.
  void FailNext(DiskOperation operation, int dosError);

  int Create(const std::string& name, int& handle);
  int CreateTemporary(std::string& name, int& handle);
  int Write(int handle, std::span<const std::uint8_t> bytes);
  int Commit(int handle);
  int Close(int handle);
  int Rename(const std::string& from, const std::string& to);
  int Delete(const std::string& name);

 private:
  bool Injected(DiskOperation operation, int& dosError);
  // 0, or the host's errno.
  int Open(const char* name, int flags, int& handle);
  int FreeHandle() const;

  std::filesystem::path directory_;
  int directoryFd_ = -1;
  std::map<DiskOperation, std::deque<int>> faults_;
  std::map<int, int> open_;  // DOS handle -> host descriptor
  unsigned temporaryCounter_ = 0;
};

}  // namespace pc
