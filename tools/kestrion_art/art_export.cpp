/*
 * Writes the whole set of art files in one pass. Each screen's raw image goes straight into the
 * .bin and .ans, while one frame built from it serves both the .xb and the .png. Two lambdas do
 * the writing and share a counter, which grows only after a write has succeeded. The first failure
 * ends the export by exception and leaves the files already written in place.
 */
#include "tools/kestrion_art/art_export.h"

#include <cstdint>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/drawing/rasteriser.h"
#include "platform/pc/rom_font.h"
#include "resources/font.h"
#include "tools/kestrion_art/ansi_export.h"
#include "tools/kestrion_art/built_in_screens.h"
#include "tools/kestrion_art/font_sheet.h"
#include "tools/kestrion_art/png_writer.h"
#include "tools/kestrion_art/screen_frame.h"
#include "tools/kestrion_art/xbin_export.h"

namespace {

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only now. The stream must be tested after
  // this, not before.
  out.close();
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace

std::size_t ExportArt(const std::filesystem::path& directory, std::string_view date) {
  std::filesystem::create_directories(directory);
  std::size_t written = 0;
  const auto bytes = [&](const std::string& name, std::span<const std::uint8_t> content) {
    WriteBytes(directory / name, content);
    ++written;
  };
  const auto picture = [&](const std::string& name, const drawing::Picture& content) {
    WritePng(directory / name, content);
    ++written;
  };
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const pc::Frame frame = ScreenFrame(*screen.image);
    bytes(name + ".bin", *screen.image);
    bytes(name + ".xb", XBinFile(frame));
    bytes(name + ".ans", AnsiFile(*screen.image, name, date));
    picture(name + ".png", drawing::Rasterise(frame, drawing::CellWidth::Nine));
  }
  picture("ScreenFont.png", FontSheet(ScreenFont));
  picture("RomFont.png", FontSheet(pc::RomFont()));
  return written;
}
