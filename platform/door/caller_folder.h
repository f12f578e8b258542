#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace door {

// A caller's reports go to a folder of the caller's own under the reports
// folder, so that two callers who choose the same abbreviation never
// overwrite each other. It is looked at when the caller comes, so that the
// board hears at once of one that cannot be written, and made only with the
// first report, so that a caller who writes none (a port probe) leaves
// nothing. Each returns nothing, with the reason in `error`, when it cannot.

// The folder of a board's caller, named by the user record number, as it
// will be: `reports` must be a folder this program may write in (a link to
// one is taken as the folder it names: a board's spool on another disk),
// and the caller's, if it is there, a folder (not a link) it may write in.
std::optional<std::filesystem::path> CallerFolder(const std::filesystem::path& reports,
                                                  std::uint64_t userRecord, std::string& error);

// Makes the folder CallerFolder gave, unless it is there; the folder.
std::optional<std::filesystem::path> MakeCallerFolder(const std::filesystem::path& folder,
                                                      std::string& error);

// Whether a telnet caller, who has no user record, may have a folder of its
// own in `reports`.
bool ReportsWritable(const std::filesystem::path& reports, std::string& error);

// A new folder of its own under `reports` for one caller of the telnet
// service, `telnet-` and six characters.
std::optional<std::filesystem::path> MakeConnectionFolder(const std::filesystem::path& reports,
                                                          std::string& error);

}  // namespace door
