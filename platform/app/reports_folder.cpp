#include "platform/app/reports_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/reason.h"

std::optional<std::string> ReportsFolderProblem(const std::filesystem::path& folder) {
  struct stat found {};
  int error = 0;
  if (stat(folder.c_str(), &found) != 0) {
    error = errno;
  } else if (!S_ISDIR(found.st_mode)) {
    error = ENOTDIR;
  } else if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    error = errno;
  } else {
    return std::nullopt;
  }
  return "cannot write reports to " + folder.string() + ": " + host::Reason(error);
}
