#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <iostream>

#include "hq/council/credentials.h"
#include "hq/council/password_rule.h"
#include "hq/program/commands.h"

namespace hq {
namespace {

// One line of the terminal, not shown as it is typed; the terminal's
// settings as they were, after.
std::string AskHidden(const char* prompt) {
  std::cerr << prompt << std::flush;
  termios before{};
  tcgetattr(STDIN_FILENO, &before);
  termios hidden = before;
  hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // TCSAFLUSH also throws away input not yet read, so keys pressed before the echo was off do not
  // become part of the password.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  std::string line;
  std::getline(std::cin, line);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
  // The Enter that ended the line was not echoed either, so the cursor is still behind the prompt.
  std::cerr << "\n";
  return line;
}

// From a pipe or a file, one line is taken without a second asking, and "secret\r\n" gives
// "secret". Nothing is returned when there is no line or the two typed ones differ; an empty line
// is returned as it is, for the caller to refuse.
std::optional<std::string> Password() {
  if (!isatty(STDIN_FILENO)) {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  const std::string first = AskHidden("Password: ");
  if (AskHidden("The same again: ") != first) {
    std::cerr << "kestrion-hq: the two passwords differ; nothing was changed\n";
    return std::nullopt;
  }
  return first;
}

std::string IsoTime(std::int64_t seconds) {
  const std::time_t time = seconds;
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%FT%TZ", &utc);
  return text;
}

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // Unsigned, because as a signed char a byte from 0x80 up would be negative, hence below 0x20,
  // and names in UTF-8 would be refused.
  for (const unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// Says what a removal did; its status.
int Removed(bool removed, const char* what, const std::string& name) {
  if (!removed) {
    std::cerr << "kestrion-hq: no " << what << " " << name << "\n";
    return 2;
  }
  std::cout << "removed " << name << "\n";
  return 0;
}

// Asks for the member's password and keeps it when the rule takes it.
int SetPassword(Store& store, const std::string& name) {
  const auto password = Password();
  if (!password) return 2;
  if (const auto why = WhyPasswordRefused(*password, name)) {
    std::cerr << "kestrion-hq: " << *why << "\n";
    return 2;
  }
  const bool added = store.SetMember(name, HashPassword(*password));
  std::cout << (added ? "added " : "new password for ") << name << "\n";
  return 0;
}

}  // namespace

int RunCouncilAdd(const std::filesystem::path& data, const std::string& name) {
  if (!PlainName(name)) {
    std::cerr << "kestrion-hq: a member's name is 1 to 64 characters, no control characters\n";
    return 2;
  }
  Store store(data);
  return SetPassword(store, name);
}

int RunCouncilPasswd(const std::filesystem::path& data, const std::string& name) {
  Store store(data);
  if (!store.MemberHash(name)) {
    std::cerr << "kestrion-hq: no member " << name << "\n";
    return 2;
  }
  return SetPassword(store, name);
}

int RunCouncilList(const std::filesystem::path& data) {
  Store store(data);
  for (const Member& member : store.Members(std::time(nullptr))) {
    std::cout << member.name << "\tadded " << member.added << "\t"
              << (member.lastLogin.empty() ? "never logged in" : "last login " + member.lastLogin)
              << "\t"
              << (member.lockedUntil ? "locked until " + IsoTime(*member.lockedUntil)
                                     : "not locked")
              << "\n";
  }
  return 0;
}

int RunCouncilUnlock(const std::filesystem::path& data, const std::string& name) {
  Store store(data);
  if (!store.MemberHash(name)) {
    std::cerr << "kestrion-hq: no member " << name << "\n";
    return 2;
  }
  std::cout << (store.Unlock(name) ? "unlocked " : "not locked: ") << name << "\n";
  return 0;
}

int RunCouncilQuorum(const std::filesystem::path& data, int quorum) {
  Store store(data);
  if (quorum > 0) store.SetQuorum(quorum);
  std::cout << "quorum " << store.Quorum() << "\n";
  return 0;
}

int RunCouncilRemove(const std::filesystem::path& data, const std::string& name) {
  Store store(data);
  return Removed(store.RemoveMember(name), "member", name);
}

int RunNodeAdd(const std::filesystem::path& data, const std::string& name) {
  if (!PlainName(name)) {
    std::cerr << "kestrion-hq: a node's name is 1 to 64 characters, no control characters\n";
    return 2;
  }
  Store store(data);
  const std::string token = NewToken();
  // Unlike a member, a node that exists is not given a new secret: the new token is dropped
  // unprinted.
  if (!store.AddNode(name, TokenHash(token))) {
    std::cerr << "kestrion-hq: a node " << name << " is there already\n";
    return 2;
  }
  // Shown this once: only its hash is kept.
  std::cout << token << "\n";
  return 0;
}

int RunNodeRemove(const std::filesystem::path& data, const std::string& name) {
  Store store(data);
  return Removed(store.RemoveNode(name), "node", name);
}

}  // namespace hq
