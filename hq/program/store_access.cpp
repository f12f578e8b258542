#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "hq/program/commands.h"
#include "hq/store/store.h"

namespace hq {

void RequireStore(const std::filesystem::path& data) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(StoreFile(data), error))
    throw std::runtime_error(data.string() + ": no store there (kestrion-hq init --data " +
                             data.string() + " makes one)");
}

void BecomeStoreOwner(const std::filesystem::path& data) {
  struct stat folder {};
  if (geteuid() != 0 || ::stat(data.c_str(), &folder) != 0 || folder.st_uid == 0) return;
  // Root working on a service's store works as the store's owner, so that
  // what SQLite makes beside it (its journal, its shared memory) is the
  // service's too and the service can go on writing.
  const passwd* owner = getpwuid(folder.st_uid);
  const bool groups =
      owner ? initgroups(owner->pw_name, folder.st_gid) == 0 : setgroups(0, nullptr) == 0;
  if (!groups || setgid(folder.st_gid) != 0 || setuid(folder.st_uid) != 0)
    throw std::runtime_error(data.string() + ": cannot work as the store's owner");
}

int RunInit(const std::filesystem::path& data) {
  std::error_code error;
  const bool there = std::filesystem::is_regular_file(StoreFile(data), error);
  Store store(data);
  std::cout << (there ? "a store was there already in " : "made the store in ") << data.string()
            << "\n";
  return 0;
}

}  // namespace hq
