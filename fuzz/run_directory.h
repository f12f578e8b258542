#pragma once

#include <filesystem>

#include "platform/headless/scratch_directory.h"

// The one directory every run of a fuzzing process writes in: a fresh
// directory for each run would cost more than most runs.
inline const std::filesystem::path& RunDirectory() {
  static const headless::ScratchDirectory directory;
  return directory.path();
}

// Leaves the run directory empty for the next run.
inline void ClearRunDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(RunDirectory())) {
    std::filesystem::remove_all(entry.path());
  }
}
