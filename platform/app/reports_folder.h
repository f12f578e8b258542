#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Why reports cannot be written to `folder` (it is missing, not a folder,
// or not writable), told before anything is shown rather than once a form
// is filled in; nothing when they can.
std::optional<std::string> ReportsFolderProblem(const std::filesystem::path& folder);
