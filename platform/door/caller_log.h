#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/terminal/charset.h"

namespace door {

// The lines a door writes to the board's log (its standard error, the
// journal under systemd): one as a caller comes and one as it goes, so
// that a sysop sees what happened without reading any file. `caller` names
// the caller: "node 3, user record 42", or "telnet caller 127.0.0.1:40112".

// "kestrion: node 3, user record 42: came, cp437" (and the terminal type
// a telnet client named, if any, its controls shown as '?').
std::string ArrivalLine(const std::string& caller, terminal::Charset charset,
                        const std::string& terminalType);

// "kestrion: node 3, user record 42: left by Exit (status 1), report
// /srv/reports/42/AB-ART.APP" for the one report written, or "3 reports,
// the last ..."; "left: the report could not be written (status 1)" when
// `reportFailed`; "no report" when none was, with `why` when there was a
// reason.
std::string DepartureLine(const std::string& caller, int status, bool reportFailed,
                          const std::filesystem::path& folder, std::size_t written,
                          const std::string& last, const std::string& why);

}  // namespace door
