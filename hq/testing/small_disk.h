#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace hq::testing {

// A small file system (tmpfs of 2 MiB) mounted on a new folder for the
// test, to be filled up to its last byte; unmounted at the end. Mounting
// wants root, as the tests run.
class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path at) : at_(std::move(at)) {
    std::filesystem::create_directory(at_);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m") != 0)
      throw std::runtime_error("cannot mount a small file system here: " +
                               std::string(std::strerror(errno)));
  }
  ~SmallDisk() { ::umount2(at_.c_str(), MNT_DETACH); }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::filesystem::path& path() const { return at_; }

  // Fills the file system to its last byte.
  void Fill() const {
    std::ofstream filler(at_ / "FILLER", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
    std::ofstream last(at_ / "FILLER2", std::ios::binary);
    while (last.put('f')) last.flush();
  }
  // Room again.
  void Empty() const {
    std::filesystem::remove(at_ / "FILLER");
    std::filesystem::remove(at_ / "FILLER2");
  }

 private:
  std::filesystem::path at_;
};

}  // namespace hq::testing
