#pragma once

#include <filesystem>

#include "platform/pc/rasteriser.h"

// Reads any PNG as 8-bit RGB; throws std::runtime_error on failure.
pc::Picture ReadPng(const std::filesystem::path& path);
