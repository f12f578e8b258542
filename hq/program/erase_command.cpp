#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <regex>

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

int RunErase(const std::filesystem::path& data, std::vector<std::int64_t> ids,
             const std::string& decidedBefore, std::string reason) {
  if (!decidedBefore.empty() &&
      !std::regex_match(decidedBefore, std::regex(R"(\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}:\d{2}Z)?)"))) {
    std::cerr << "kestrion-hq: --decided-before takes a day (2027-01-31) or a time "
                 "(2027-01-31T12:00:00Z), UTC\n";
    return 2;
  }
  if (ids.empty() == decidedBefore.empty()) {
    std::cerr << "kestrion-hq: erase takes application numbers or --decided-before\n";
    return 2;
  }
  if (reason.empty()) {
    if (decidedBefore.empty()) {
      std::cerr << "kestrion-hq: erase ID needs --reason\n";
      return 2;
    }
    reason = "decided before " + decidedBefore;
  }
  Store store(data);
  if (!decidedBefore.empty()) ids = store.DecidedBefore(decidedBefore);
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
