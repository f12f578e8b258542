#include "platform/door/caller_log.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(CallerLog, ArrivalNamesTheCallerAndItsCharset) {
  EXPECT_EQ(ArrivalLine("node 3, user record 42", terminal::Charset::Cp437, ""),
            "kestrion: node 3, user record 42: came, cp437\n");
  // The newline and the escape byte each become one '?', while the "[2J" after them is printable
  // and stays, harmless without its escape.
  EXPECT_EQ(ArrivalLine("telnet caller 127.0.0.1:4000", terminal::Charset::Utf8, "xterm\n\x1b[2J"),
            "kestrion: telnet caller 127.0.0.1:4000: came, utf8 (terminal xterm??[2J)\n")
      << "what the client sent cannot forge a line of the log";
}

TEST(CallerLog, DepartureTellsTheStatusAndTheReports) {
  EXPECT_EQ(DepartureLine("user record 42", 1, false, "/srv/r/42", 1, "AB-ART.APP", ""),
            "kestrion: user record 42: left by Exit (status 1), report /srv/r/42/AB-ART.APP\n");
  EXPECT_EQ(DepartureLine("user record 42", 1, true, "/srv/r/42", 0, "",
                          "cannot make the caller's folder /srv/r/42: No space left on device"),
            "kestrion: user record 42: left: the report could not be written (status 1), no "
            "report (cannot make the caller's folder /srv/r/42: No space left on device)\n");
  EXPECT_EQ(DepartureLine("user record 42", 255, false, "/srv/r/42", 3, "AB-MUS.APP", ""),
            "kestrion: user record 42: left with status 255 (Ctrl-Break), 3 reports, the last "
            "/srv/r/42/AB-MUS.APP\n");
  EXPECT_EQ(DepartureLine("telnet caller", 3, false, "", 0, "", ""),
            "kestrion: telnet caller: left with status 3 (carrier lost), no report\n");
  EXPECT_EQ(DepartureLine("telnet caller", 5, false, "", 0, "", ""),
            "kestrion: telnet caller: left with status 5 (idle too long), no report\n");
  EXPECT_EQ(DepartureLine("telnet caller", 4, false, "", 0, "", ""),
            "kestrion: telnet caller: left with status 4 (time up), no report\n");
  EXPECT_EQ(
      DepartureLine("user record 7", 101, true, "/r/7", 0, "",
                    "AB-ART.APP was not written: no space"),
      "kestrion: user record 7: left: the report could not be written (status 101), no report "
      "(AB-ART.APP was not written: no space)\n");
}

}  // namespace
}  // namespace door
