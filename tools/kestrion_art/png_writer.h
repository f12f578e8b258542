#pragma once

#include <filesystem>

#include "platform/drawing/rasteriser.h"

// Writes `picture` as an 8-bit RGB PNG; throws std::runtime_error on failure.
void WritePng(const std::filesystem::path& path, const drawing::Picture& picture);
