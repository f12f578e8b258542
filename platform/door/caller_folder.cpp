#include "platform/door/caller_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

namespace door {

namespace {

// A link is followed, or refused in words that say it is one.
enum class Link { Follow, Refuse };

// Whether `folder` is a folder this program may make files in, with the
// reason in `error` when not; `what` names it there.
bool WritableFolder(const std::filesystem::path& folder, const std::string& what, Link link,
                    std::string& error) {
  struct stat status {};
  const int found =
      link == Link::Follow ? stat(folder.c_str(), &status) : lstat(folder.c_str(), &status);
  if (found != 0) {
    error = "cannot use " + what + " " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(status.st_mode)) {
    error = what + " " + folder.string() + " is a link, not a folder";
    return false;
  }
  if (!S_ISDIR(status.st_mode)) {
    error = what + " " + folder.string() + " is not a folder";
    return false;
  }
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    error = "cannot write in " + what + " " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Exists(const std::filesystem::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::optional<std::filesystem::path> CallerFolder(const std::filesystem::path& reports,
                                                  std::uint64_t userRecord, std::string& error) {
  // Made from the number, the name is digits only whatever the drop file held.
  const std::filesystem::path folder = reports / std::to_string(userRecord);
  if (Exists(folder)) {
    if (!WritableFolder(folder, "the caller's folder", Link::Refuse, error)) return std::nullopt;
  } else if (!WritableFolder(reports, "the reports folder", Link::Follow, error)) {
    return std::nullopt;
  }
  return folder;
}

std::optional<std::filesystem::path> MakeCallerFolder(const std::filesystem::path& folder,
                                                      std::string& error) {
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    error = "cannot make the caller's folder " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Something else may have taken the name since the caller came.
  if (!WritableFolder(folder, "the caller's folder", Link::Refuse, error)) return std::nullopt;
  return folder;
}

bool ReportsWritable(const std::filesystem::path& reports, std::string& error) {
  return WritableFolder(reports, "the reports folder", Link::Follow, error);
}

std::optional<std::filesystem::path> MakeConnectionFolder(const std::filesystem::path& reports,
                                                          std::string& error) {
  // As mkdtemp names it, but with the mode the umask leaves, as a door
  // caller's folder has: a service's umask lets its group read the reports.
  std::random_device random;
  constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "telnet-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
    const std::filesystem::path folder = reports / name;
    if (mkdir(folder.c_str(), 0777) == 0) return folder;
    if (errno != EEXIST) break;
  }
  error = "cannot make a folder in " + reports.string() + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace door
