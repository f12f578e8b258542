/*
 * Flattens the picture to packed RGB bytes and hands them to libpng in one call.
 */
#include "tools/kestrion_art/png_writer.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

void WritePng(const std::filesystem::path& path, const drawing::Picture& picture) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(picture.pixels.size() * 3);
  for (const pc::Rgb& pixel : picture.pixels) {
    bytes.insert(bytes.end(), {pixel.r, pixel.g, pixel.b});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means rows without padding. libpng takes width * height pixels from the
  // buffer, so the picture must hold that many.
  if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path.string() + ": " + image.message);
  }
}
