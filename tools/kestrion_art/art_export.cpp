#include "tools/kestrion_art/art_export.h"

#include <cstdint>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/pc/rasteriser.h"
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
  out.close();
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace

void ExportArt(const std::filesystem::path& directory, std::string_view date) {
  std::filesystem::create_directories(directory);
  for (const BuiltInScreen& screen : kBuiltInScreens) {
    const std::string name(screen.identifier);
    const pc::Frame frame = ScreenFrame(*screen.image);
    WriteBytes(directory / (name + ".bin"), *screen.image);
    WriteBytes(directory / (name + ".xb"), XBinFile(frame));
    WriteBytes(directory / (name + ".ans"), AnsiFile(*screen.image, name, date));
    WritePng(directory / (name + ".png"), pc::Rasterise(frame, pc::CellWidth::Nine));
  }
  WritePng(directory / "ScreenFont.png", FontSheet(ScreenFont));
  WritePng(directory / "RomFont.png", FontSheet(pc::RomFont()));
}
