#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal/charset.h"

namespace door {

// The charset a caller gets: `chosen` (--charset) if given; else as the
// terminal type its telnet client names: UTF-8 for the terminals of today
// (xterm, the VT family, the Linux console, screen, tmux, rxvt, PuTTY and
// the like), code page 437 for the BBS clients (ANSI, ANSI-BBS, SyncTERM,
// CTerm, PCANSI, NetRunner) and any other; code page 437, as boards
// expect, when there is none.
terminal::Charset CallerCharset(std::optional<terminal::Charset> chosen,
                                std::optional<std::string_view> terminalType);

// The charset of a board's local caller, at the board's own terminal, as
// its locale names it: the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty (each given here, null when unset) decides; UTF-8 where it
// names that codeset ("C.UTF-8", "en_GB.utf8"), else code page 437.
terminal::Charset LocaleCharset(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace door
