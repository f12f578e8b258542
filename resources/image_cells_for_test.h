#pragma once

#include <cstdint>
#include <string>

#include "resources/screen_image.h"

// Reading cells of a built image by 1-based (column, row), as the code that
// draws over the images addresses them.
inline std::uint8_t CharAt(const ScreenImage& image, int column, int row) {
  return image[((row - 1) * 80 + column - 1) * 2];
}
inline std::uint8_t AttrAt(const ScreenImage& image, int column, int row) {
  return image[((row - 1) * 80 + column - 1) * 2 + 1];
}
inline int ForegroundAt(const ScreenImage& image, int column, int row) {
  return AttrAt(image, column, row) & 0x0F;
}
inline std::string TextAt(const ScreenImage& image, int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(CharAt(image, column + i, row));
  return text;
}
inline std::string RowText(const ScreenImage& image, int row) {
  return TextAt(image, 1, row, 80);
}
