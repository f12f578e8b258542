#include "hq/council/password_rule.h"

#include <zxcvbn.h>

#include <cstddef>

namespace hq {
namespace {

constexpr std::size_t kShortest = 12;
// About a billion guesses: with the throttle on logins and Argon2 on a
// stolen store, more than a guesser gets through.
constexpr double kFewestBits = 30;

std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++count;
  return count;
}

}  // namespace

std::optional<std::string> WhyPasswordRefused(std::string_view password, std::string_view member) {
  if (Characters(password) < kShortest)
    return "a password is at least 12 characters; nothing was changed";
  const std::string text(password);
  const std::string name(member);
  const char* own[] = {name.c_str(), "kestrion", "council", nullptr};
  if (text.find('\0') != std::string::npos || ZxcvbnMatch(text.c_str(), own, nullptr) < kFewestBits)
    return "that password is too easy to guess (a common password, words, a name, a keyboard run "
           "or a date); nothing was changed";
  return std::nullopt;
}

}  // namespace hq
