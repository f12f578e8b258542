#pragma once

#include <filesystem>

#include "platform/drawing/rasteriser.h"

// Reads any PNG as 8-bit RGB; throws std::runtime_error on failure.
drawing::Picture ReadPng(const std::filesystem::path& path);
