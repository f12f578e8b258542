#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

// A fresh temporary directory for the test program, removed when it ends.
const std::filesystem::path& ScratchDirectory();

// The directory "art" in the scratch directory, into which ExportArt wrote
// once when first asked.
const std::filesystem::path& ExportedArt();

// The date the exported ANSi files carry in their SAUCE records.
inline constexpr std::string_view kExportDate = "19940704";

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
