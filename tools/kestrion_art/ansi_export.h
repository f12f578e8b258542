#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/screen_image.h"

// An 80x25 screen as an ANSi file: code page 437 bytes with SGR escapes for
// the attributes (bold for bright foregrounds, blink for bit 7), written
// cell after cell and relying on the wrap at column 80, then 1Ah and a
// SAUCE record for an 80x25 ANSi with 9-dot letter spacing, legacy aspect
// and the IBM VGA font. Throws std::invalid_argument for a cell holding a
// code that ANSi readers take as a control (tab, line feed, carriage
// return, end of file, escape).
std::vector<std::uint8_t> AnsiFile(const ScreenImage& image, std::string_view title,
                                   std::string_view date);
