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

}  // namespace door
