#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hq/server/headquarters.h"

namespace hq {

// Throws, saying how to make one, when the folder holds no store; makes
// nothing.
void RequireStore(const std::filesystem::path& data);
// Run as root on a folder another user owns (a service's store): goes on
// as that user, its group and groups.
void BecomeStoreOwner(const std::filesystem::path& data);

// The command run for each new application and its time limit.
struct OnNew {
  std::string command;
  unsigned seconds = 60;       // for the --on-decided command too
  std::string decidedCommand;  // --on-decided: run for each application decided
};

// The subcommands of kestrion-hq; each returns the exit status.
int RunInit(const std::filesystem::path& data);
// The store's full integrity check: "ok", or what is wrong and status 1.
int RunCheck(const std::filesystem::path& data);
// keepDecidedDays: erase the applications decided that many days ago (0
// for never).
int RunServe(const std::filesystem::path& data, ServerSettings settings,
             const std::vector<std::filesystem::path>& spools, const OnNew& onNew,
             int keepDecidedDays);
int RunCouncilAdd(const std::filesystem::path& data, const std::string& name);
// A new password for a member there already.
int RunCouncilPasswd(const std::filesystem::path& data, const std::string& name);
// Each member: added, last login, locked or not.
int RunCouncilList(const std::filesystem::path& data);
// Lifts the member's lock-out at once.
int RunCouncilUnlock(const std::filesystem::path& data, const std::string& name);
int RunCouncilRemove(const std::filesystem::path& data, const std::string& name);
// Prints the quorum, or sets it when `quorum` is above 0.
int RunCouncilQuorum(const std::filesystem::path& data, int quorum);
int RunNodeAdd(const std::filesystem::path& data, const std::string& name);
int RunNodeRemove(const std::filesystem::path& data, const std::string& name);
// Reports folders and report files; or, with json, `export --json` files.
int RunImport(const std::filesystem::path& data, const std::vector<std::filesystem::path>& paths,
              bool json, const OnNew& onNew);
int RunList(const std::filesystem::path& data, std::optional<int> division,
            const std::string& status, bool json);
int RunShow(const std::filesystem::path& data, std::int64_t id, bool json);
// Erases each application on request, for `reason`, or those decided
// before a day or time (reason "decided before ..." unless given); the
// log names the operator.
int RunErase(const std::filesystem::path& data, std::vector<std::int64_t> ids,
             const std::string& decidedBefore, std::string reason);
int RunExport(const std::filesystem::path& data, bool csv, bool exact);
int RunRead(const std::vector<std::string>& files);
int RunSend(const std::string& url, const std::string& tokenFile,
            const std::vector<std::string>& files);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace hq
