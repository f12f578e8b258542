/*
 * Loads a PNG through libpng's simplified interface in two steps, header then pixels, and regroups
 * the packed bytes into RGB values, row by row from the top.
 */
#include "tools/kestrion_art/png_reader.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

drawing::Picture ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    throw std::runtime_error(path.string() + ": " + image.message);
  }
  // Must be set between the two steps: it asks libpng to convert to three bytes a pixel, and the
  // buffer size on the next line is worked out from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  // Transparent dots, should a file have any, are composed onto black.
  const png_color black{0, 0, 0};
  if (png_image_finish_read(&image, &black, bytes.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path.string() + ": " + image.message);
  }
  drawing::Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.pixels.reserve(bytes.size() / 3);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    picture.pixels.push_back(pc::Rgb{bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  return picture;
}
