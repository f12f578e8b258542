#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace door {

// The folder of a board's caller under `reports`, named by the user record
// number and made if it is not there, so that two callers who choose the
// same abbreviation never overwrite each other. Nothing, with the reason in
// `error`, when it cannot be made or is not a folder (a link is refused).
std::optional<std::filesystem::path> CallerFolder(const std::filesystem::path& reports,
                                                  std::uint64_t userRecord, std::string& error);

// A new folder of its own under `reports` for one caller of the telnet
// service, who has no user record.
std::optional<std::filesystem::path> ConnectionFolder(const std::filesystem::path& reports,
                                                      std::string& error);

}  // namespace door
