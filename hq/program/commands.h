#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hq/server/headquarters.h"

namespace hq {

// The subcommands of kestrion-hq; each returns the exit status.
// The command run for each new application and its time limit.
struct OnNew {
  std::string command;
  unsigned seconds = 60;
};
int RunServe(const std::filesystem::path& data, ServerSettings settings,
             const std::vector<std::filesystem::path>& spools, const OnNew& onNew);
int RunCouncilAdd(const std::filesystem::path& data, const std::string& name);
int RunCouncilRemove(const std::filesystem::path& data, const std::string& name);
int RunNodeAdd(const std::filesystem::path& data, const std::string& name);
int RunNodeRemove(const std::filesystem::path& data, const std::string& name);
int RunImport(const std::filesystem::path& data, const std::vector<std::filesystem::path>& folders);
int RunList(const std::filesystem::path& data, std::optional<int> division,
            const std::string& status, bool json);
int RunShow(const std::filesystem::path& data, std::int64_t id, bool json);
int RunExport(const std::filesystem::path& data, bool csv);
int RunRead(const std::vector<std::string>& files);
int RunSend(const std::string& url, const std::string& tokenFile,
            const std::vector<std::string>& files);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace hq
