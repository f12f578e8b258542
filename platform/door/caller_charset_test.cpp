#include "platform/door/caller_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace door {
namespace {

using terminal::Charset;

TEST(CallerCharset, ByTheTerminalTypeTheClientNames) {
  struct Case {
    const char* type;
    Charset charset;
  };
  // "VTNT" and "strange-terminal" begin with the two-letter families vt and st, but a letter
  // follows, so neither counts as one; "VT220" does, since a digit follows. The empty name begins
  // with no family.
  const Case cases[] = {
      {"xterm-256color", Charset::Utf8},
      {"XTERM", Charset::Utf8},
      {"vt100", Charset::Utf8},
      {"VT220", Charset::Utf8},
      {"linux", Charset::Utf8},
      {"screen.xterm-256color", Charset::Utf8},
      {"tmux-256color", Charset::Utf8},
      {"rxvt-unicode-256color", Charset::Utf8},
      {"putty", Charset::Utf8},
      {"st-256color", Charset::Utf8},
      {"ANSI", Charset::Cp437},
      {"ANSI-BBS", Charset::Cp437},
      {"SyncTERM", Charset::Cp437},
      {"syncterm", Charset::Cp437},
      {"CTerm", Charset::Cp437},
      {"PCANSI", Charset::Cp437},
      {"NetRunner", Charset::Cp437},
      {"VTNT", Charset::Cp437},
      {"strange-terminal", Charset::Cp437},
      {"", Charset::Cp437},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CallerCharset(std::nullopt, std::string(c.type)), c.charset) << c.type;
  }
}

TEST(CallerCharset, ChosenFirstAndCodePage437WithoutATerminalType) {
  EXPECT_EQ(CallerCharset(std::nullopt, std::nullopt), Charset::Cp437) << "as boards expect";
  // The choice wins in both directions: over a type that would give UTF-8, and over one that would
  // give code page 437.
  EXPECT_EQ(CallerCharset(Charset::Cp437, "xterm-256color"), Charset::Cp437);
  EXPECT_EQ(CallerCharset(Charset::Utf8, "ANSI"), Charset::Utf8);
  EXPECT_EQ(CallerCharset(Charset::Utf8, std::nullopt), Charset::Utf8);
}

TEST(LocaleCharset, TheFirstLocaleVariableSetDecides) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    Charset charset;
  };
  const Case cases[] = {
      {nullptr, nullptr, "C.UTF-8", Charset::Utf8},
      {nullptr, nullptr, "en_GB.utf8", Charset::Utf8},
      {nullptr, nullptr, "de_DE.UTF-8@euro", Charset::Utf8},
      {nullptr, "en_US.UTF-8", "C", Charset::Utf8},
      {"", "", "fr_FR.UTF-8", Charset::Utf8},
      {"C", nullptr, "en_US.UTF-8", Charset::Cp437},
      {"en_US.ISO-8859-1", "en_US.UTF-8", "en_US.UTF-8", Charset::Cp437},
      {"POSIX", nullptr, nullptr, Charset::Cp437},
      {nullptr, nullptr, "en_US.UTF-16", Charset::Cp437},
      {nullptr, nullptr, nullptr, Charset::Cp437},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocaleCharset(c.lcAll, c.lcCtype, c.lang), c.charset)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace door
