/*
 * Gives tests one shared export: function-local statics make the directory and run the export on
 * first use, and later calls return the same paths.
 */
#include "tools/kestrion_art/testing/exported_art.h"

#include <fstream>
#include <iterator>

#include "platform/headless/scratch_directory.h"
#include "tools/kestrion_art/art_export.h"

const std::filesystem::path& ScratchDirectory() {
  static const headless::ScratchDirectory directory;
  return directory.path();
}

const std::filesystem::path& ExportedArt() {
  // If ExportArt throws, art stays uninitialised and the next call runs the export again.
  static const std::filesystem::path art = [] {
    const std::filesystem::path out = ScratchDirectory() / "art";
    ExportArt(out, kExportDate);
    return out;
  }();
  return art;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
