#pragma once

#include "platform/pc/rasteriser.h"

namespace window::testing {

// A picture shrunk by whole factors, where every block of factorX by
// factorY dots is of one colour; empty where one is not.
pc::Picture Shrink(const pc::Picture& picture, int factorX, int factorY);
// The part of a picture at (x, y) of that size.
pc::Picture Crop(const pc::Picture& picture, int x, int y, int width, int height);
// A picture enlarged by whole factors, each dot repeated.
pc::Picture Enlarge(const pc::Picture& picture, int factorX, int factorY);
// A picture scaled to another size with linear filtering, sampling at the
// centres of the dots as a renderer does.
pc::Picture ScaleLinear(const pc::Picture& picture, int width, int height);
// The share of dots, 0-1, in which two pictures of one size differ by more
// than `tolerance` in a colour channel.
double DifferingShare(const pc::Picture& a, const pc::Picture& b, int tolerance);
// The mean of every dot's red, green and blue, 0-255.
double Brightness(const pc::Picture& picture);

}  // namespace window::testing
