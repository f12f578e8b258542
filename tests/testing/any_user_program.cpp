/*
 * Decides from the permission bits whether other users can reach and run a program, and makes a
 * copy they can run where they cannot. AnyUserProgram returns the original path when OthersMayRun
 * agrees; otherwise a single Copies object makes one copy for each path asked for and removes them
 * all when it is destroyed.
 */
#include "tests/testing/any_user_program.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace tests {
namespace {

namespace fs = std::filesystem;

bool OthersMayRun(const fs::path& program) {
  // A relative path would run out of parents before reaching the root, leaving the folders above
  // it unchecked.
  const fs::path absolute = fs::absolute(program);
  for (fs::path at = absolute; !at.empty(); at = at.parent_path()) {
    struct stat status {};
    // On a folder the execute bit is the permission to pass through it.
    if (stat(at.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
    // The root is its own parent, so the loop would not end without this.
    if (at == at.root_path()) break;
  }
  return true;
}

// The copies made, removed with their folders when the test program ends.
class Copies {
 public:
  ~Copies() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    for (const auto& [program, copy] : copies_) fs::remove_all(copy.parent_path(), ignored);
  }

  fs::path Of(const fs::path& program) {
    if (const auto found = copies_.find(program); found != copies_.end()) return found->second;
    std::string folder = (fs::temp_directory_path() / "kestrion-any-user-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("no folder for " + folder);
    const fs::path copy = fs::path(folder) / program.filename();
    fs::copy_file(program, copy);
    constexpr fs::perms kOthersThrough = fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec;
    // mkdtemp makes the folder for its owner only, so others could not enter it.
    fs::permissions(folder, kOthersThrough);
    fs::permissions(copy, kOthersThrough);
    return copies_.emplace(program, copy).first->second;
  }

 private:
  std::map<fs::path, fs::path> copies_;
};

}  // namespace

fs::path AnyUserProgram(const fs::path& program) {
  if (OthersMayRun(program)) return program;
  static Copies copies;
  return copies.Of(program);
}

}  // namespace tests
