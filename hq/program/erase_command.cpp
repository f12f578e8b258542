#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "hq/program/commands.h"

namespace hq {
namespace {

// Who erases from the command line, as the log names them: the login's
// user (the one who ran it, also under sudo), else the process's.
std::string Operator() {
  if (const char* user = std::getenv("SUDO_USER"); user && *user)
    return std::string("operator ") + user;
  char login[256];
  if (getlogin_r(login, sizeof login) == 0) return std::string("operator ") + login;
  if (const passwd* user = getpwuid(getuid())) return std::string("operator ") + user->pw_name;
  return "operator";
}

}  // namespace

int RunErase(const std::filesystem::path& data, const std::vector<std::int64_t>& ids,
             const std::string& reason) {
  Store store(data);
  const std::string who = Operator();
  int status = 0;
  for (const std::int64_t id : ids) {
    switch (store.Erase(id, who, reason)) {
      case EraseOutcome::kErased:
        std::cout << "erased " << id << "\n";
        break;
      case EraseOutcome::kAlreadyErased:
        std::cout << id << " was erased already\n";
        break;
      case EraseOutcome::kUnknown:
        std::cerr << "kestrion-hq: no application " << id << "\n";
        status = 2;
        break;
    }
  }
  return status;
}

}  // namespace hq
