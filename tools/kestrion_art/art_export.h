#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// Writes into `directory` (created if missing), for each built-in screen,
// <identifier>.bin (the 4000 bytes), .xb (XBin with the screen font and
// colours), .ans (ANSi with SAUCE dated `date`, CCYYMMDD) and .png (the
// screen as the VGA shows it, 720x400); and ScreenFont.png and RomFont.png,
// the glyph sheets of the two fonts. Throws std::runtime_error naming the
// file that could not be written. Returns how many files it wrote.
std::size_t ExportArt(const std::filesystem::path& directory, std::string_view date);
