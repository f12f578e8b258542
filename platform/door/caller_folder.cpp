#include "platform/door/caller_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace door {

std::optional<std::filesystem::path> CallerFolder(const std::filesystem::path& reports,
                                                  std::uint64_t userRecord, std::string& error) {
  // Made from the number, the name is digits only whatever the drop file held.
  const std::filesystem::path folder = reports / std::to_string(userRecord);
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    error = "cannot make the caller's folder " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = "the caller's folder " + folder.string() + " is not a folder";
    return std::nullopt;
  }
  return folder;
}

std::optional<std::filesystem::path> ConnectionFolder(const std::filesystem::path& reports,
                                                      std::string& error) {
  std::string name = (reports / "telnet-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    error = "cannot make a folder in " + reports.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return name;
}

}  // namespace door
