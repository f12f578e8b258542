/*
 * Works out where the picture goes in the window and how large the window opens, in whole numbers
 * and without calling SDL. Place picks the enlargement factors and the destination, using Fit for
 * the shape and Centred for the margins.
 */
#include "platform/window/layout.h"

#include <algorithm>

namespace window {

namespace {

// The largest rectangle of the shape `aspect` that fits in `output`.
Size Fit(Size aspect, Size output) {
  // Cross-multiplying compares the shapes without rounding. For 4:3 in 1920x1080, 1920 * 3 is over
  // 1080 * 4, so the height limits and the width is 1080 * 4 / 3 = 1440.
  if (static_cast<long>(output.width) * aspect.height >=
      static_cast<long>(output.height) * aspect.width) {
    return {static_cast<int>(static_cast<long>(output.height) * aspect.width / aspect.height),
            output.height};
  }
  return {output.width,
          static_cast<int>(static_cast<long>(output.width) * aspect.height / aspect.width)};
}

Rect Centred(Size size, Size output) {
  return {(output.width - size.width) / 2, (output.height - size.height) / 2, size.width,
          size.height};
}

int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

}  // namespace

Layout Place(Size picture, Size output, Scaling scaling) {
  if (output.width <= 0 || output.height <= 0) return {};
  if (scaling == Scaling::Integer) {
    const int times = std::min(output.width / picture.width, output.height / picture.height);
    if (times >= 1) {
      return {times, times, Centred({picture.width * times, picture.height * times}, output)};
    }
    // A window smaller than the picture: shrink it, keeping its shape.
    return {1, 1, Centred(Fit(picture, output), output)};
  }
  // Factors are rounded up so that the enlarged picture is only ever shrunk to fit: 1440x1080 from
  // 720x400 gives 2 and 3.
  const Size shown = Fit({4, 3}, output);
  return {std::max(1, CeilDiv(shown.width, picture.width)),
          std::max(1, CeilDiv(shown.height, picture.height)), Centred(shown, output)};
}

Size InitialWindowSize(Size picture, Size usable, Scaling scaling) {
  const auto sized = [&](int times) {
    return scaling == Scaling::Integer ? Size{picture.width * times, picture.height * times}
                                       : Size{picture.width * times, picture.width * times * 3 / 4};
  };
  const Size twice = sized(2);
  if (twice.width <= usable.width && twice.height <= usable.height) return twice;
  // Returned even where it does not fit.
  return sized(1);
}

}  // namespace window
