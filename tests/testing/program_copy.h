#pragma once

#include <filesystem>

namespace tests {

// The program copied into a folder of its own that every user may enter,
// for a test that runs it as another user (nobody, when the tests run as
// root): the build tree may lie where that user cannot reach, such as
// root's home. Removed with the copy.
class ProgramCopy {
 public:
  explicit ProgramCopy(const std::filesystem::path& program);
  ~ProgramCopy();
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path folder_, path_;
};

}  // namespace tests
