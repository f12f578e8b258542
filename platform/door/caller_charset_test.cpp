/*
 * Checks CallerCharset in two parts: a table of terminal type names with no charset chosen, then
 * the cases where a charset is chosen or no type is known.
 */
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

}  // namespace
}  // namespace door
