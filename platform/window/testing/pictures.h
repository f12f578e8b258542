#pragma once

#include "platform/drawing/rasteriser.h"

namespace window::testing {

// A picture shrunk by whole factors, where every block of factorX by
// factorY dots is of one colour; empty where one is not.
drawing::Picture Shrink(const drawing::Picture& picture, int factorX, int factorY);
// The part of a picture at (x, y) of that size.
drawing::Picture Crop(const drawing::Picture& picture, int x, int y, int width, int height);
// A picture enlarged by whole factors, each dot repeated.
drawing::Picture Enlarge(const drawing::Picture& picture, int factorX, int factorY);
// A picture scaled to another size with linear filtering, sampling at the
// centres of the dots as a renderer does.
drawing::Picture ScaleLinear(const drawing::Picture& picture, int width, int height);
// The share of dots, 0-1, in which two pictures of one size differ by more
// than `tolerance` in a colour channel.
double DifferingShare(const drawing::Picture& a, const drawing::Picture& b, int tolerance);
// The mean of every dot's red, green and blue, 0-255.
double Brightness(const drawing::Picture& picture);

}  // namespace window::testing
