/*
 * Copies a program into a new temporary folder and opens both to all users for reading and
 * running. The object owns the folder, and its destructor removes it with everything inside.
 */
#include "tests/testing/program_copy.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace tests {

namespace fs = std::filesystem;

ProgramCopy::ProgramCopy(const fs::path& program) {
  std::string folder = (fs::temp_directory_path() / "kestrion-program-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the string holds the real folder
  // afterwards.
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make " + folder);
  folder_ = folder;
  path_ = folder_ / program.filename();
  const fs::perms everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder_, everyone);
  fs::copy_file(program, path_);
  fs::permissions(path_, everyone);
}

ProgramCopy::~ProgramCopy() {
  // Takes the error of a failed removal, which would otherwise be thrown from a destructor.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

}  // namespace tests
