#pragma once

#include <cstdint>

namespace window {

// How the picture fills the window.
enum class Scaling : std::uint8_t {
  Integer,    // the largest whole multiple that fits, every dot the same size
  Aspect4x3,  // stretched to the 4:3 shape a VGA monitor gives it
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where the picture lands in the window. It is first enlarged by whole
// factors with nearest-neighbour sampling, so every dot stays sharp and the
// same size; where the destination differs from that, the enlarged picture
// is fitted to it with linear filtering.
struct Layout {
  int factorX = 1;
  int factorY = 1;
  Rect destination;
  friend bool operator==(const Layout&, const Layout&) = default;

  Size Enlarged(Size picture) const { return {picture.width * factorX, picture.height * factorY}; }
  bool Smooth(Size picture) const {
    return Enlarged(picture) != Size{destination.width, destination.height};
  }
};

// The layout of a picture in an output area, centred.
Layout Place(Size picture, Size output, Scaling scaling);

// The size to open the window at: the picture at twice its size (or twice
// its 4:3 shape) where that fits in the usable area, else once.
Size InitialWindowSize(Size picture, Size usable, Scaling scaling);

}  // namespace window
