#pragma once

#include <string_view>

#include "resources/screen_image.h"

// Replaces the whole screen with `image`: on EGA/VGA as a fade through black
// in the system's font and palette, elsewhere at once. Only the identifier
// "mainmenu", exactly so, gets the version and year written over it.
void ShowScreen(const ScreenImage& image, std::string_view identifier);
