#pragma once

#include "platform/pc/frame.h"
#include "resources/screen_image.h"

// What the VGA scans out while the program shows `image`: the screen font
// and palette loaded, the cursor off, in the blink phase that shows blinking
// cells.
pc::Frame ScreenFrame(const ScreenImage& image);
