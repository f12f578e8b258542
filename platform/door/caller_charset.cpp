#include "platform/door/caller_charset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace door {

namespace {

// Terminal types, lowercase, whose names begin so: terminals that take
// UTF-8. A BBS client names itself otherwise ("ansi", "ansi-bbs",
// "syncterm", "cterm", "pcansi", "netrunner").
constexpr std::array<std::string_view, 19> kUtf8Terminals = {
    "xterm", "vt",        "linux", "screen",  "tmux", "rxvt",  "putty", "konsole", "gnome", "vte",
    "kitty", "alacritty", "foot",  "wezterm", "st",   "iterm", "eterm", "contour", "mintty"};

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool TakesUtf8(std::string_view terminalType) {
  const std::string name = Lowercase(terminalType);
  return std::any_of(kUtf8Terminals.begin(), kUtf8Terminals.end(), [&](std::string_view family) {
    if (!name.starts_with(family)) return false;
    // "st" and "vt" name a family only alone or followed by a variant
    // ("st-256color", "vt220"), never as the start of another word.
    const std::size_t rest = family.size();
    return family.size() > 2 || name.size() == rest || !std::isalpha(name[rest]);
  });
}

}  // namespace

terminal::Charset LocaleCharset(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* locale : {lcAll, lcCtype, lang}) {
    if (locale == nullptr || *locale == '\0') continue;
    const std::string name = Lowercase(locale);
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return terminal::Charset::Cp437;
    const std::string codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    return codeset == "utf-8" || codeset == "utf8" ? terminal::Charset::Utf8
                                                   : terminal::Charset::Cp437;
  }
  return terminal::Charset::Cp437;
}

terminal::Charset CallerCharset(std::optional<terminal::Charset> chosen,
                                std::optional<std::string_view> terminalType) {
  if (chosen) return *chosen;
  if (terminalType && TakesUtf8(*terminalType)) return terminal::Charset::Utf8;
  return terminal::Charset::Cp437;
}

}  // namespace door
