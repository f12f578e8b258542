#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace terminal {

// Whether a terminal of kind `term` (the TERM variable) can move the cursor
// to any cell, which the face needs for every frame. No kind, "dumb", and a
// kind whose terminfo entry has no cursor addressing cannot; a kind with no
// entry in `terminfoDirectories` is taken to be a modern terminal that can.
bool CanAddressCursor(std::string_view term,
                      const std::vector<std::filesystem::path>& terminfoDirectories);

// Where terminfo entries are looked for, in order, as ncurses looks: TERMINFO,
// ~/.terminfo, TERMINFO_DIRS (an empty part meaning the system's folders),
// then the system's folders.
std::vector<std::filesystem::path> TerminfoDirectories();

}  // namespace terminal
