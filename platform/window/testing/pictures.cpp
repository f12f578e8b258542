/*
 * Works on pictures as rows of dots stored one after another, dot (x, y) being at y * width + x.
 * The scaling and cropping functions build a new picture in that order and leave their argument as
 * it was. The two measures at the end reduce pictures to one number that a test can hold against a
 * limit.
 */
#include "platform/window/testing/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace window::testing {

drawing::Picture Shrink(const drawing::Picture& picture, int factorX, int factorY) {
  drawing::Picture shrunk{picture.width / factorX, picture.height / factorY, {}};
  const auto at = [&](int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  };
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Each dot is compared with the top left one of its block: with a factor of 3, x = 7 looks
      // at 7 - 1 = 6. One mismatch gives the empty picture.
      if (at(x, y) != at(x - x % factorX, y - y % factorY)) return {};
    }
  }
  for (int y = 0; y < shrunk.height; ++y) {
    for (int x = 0; x < shrunk.width; ++x) shrunk.pixels.push_back(at(x * factorX, y * factorY));
  }
  return shrunk;
}

// The rectangle must lie inside the picture, as nothing here clips it.
drawing::Picture Crop(const drawing::Picture& picture, int x, int y, int width, int height) {
  drawing::Picture part{width, height, {}};
  for (int row = y; row < y + height; ++row) {
    const auto start = picture.pixels.begin() + row * picture.width + x;
    part.pixels.insert(part.pixels.end(), start, start + width);
  }
  return part;
}

drawing::Picture Enlarge(const drawing::Picture& picture, int factorX, int factorY) {
  drawing::Picture enlarged{picture.width * factorX, picture.height * factorY, {}};
  for (int y = 0; y < enlarged.height; ++y) {
    for (int x = 0; x < enlarged.width; ++x) {
      // The division comes first and drops the remainder, so with a factor of 2 rows 4 and 5 both
      // read source row 2.
      enlarged.pixels.push_back(
          picture.pixels[static_cast<std::size_t>(y / factorY * picture.width + x / factorX)]);
    }
  }
  return enlarged;
}

drawing::Picture ScaleLinear(const drawing::Picture& picture, int width, int height) {
  drawing::Picture scaled{width, height, {}};
  // Where the centre of a dot of the scaled picture falls in the source,
  // as the two source dots around it and the weight of the second.
  struct Sample {
    int first, second;
    double weight;
  };
  // Scaling 2 dots to 4 gives positions -0.25, 0.25, 0.75 and 1.25. The first is raised to 0; the
  // last has both its dots at index 1, so its weight has no effect and the edge colour continues
  // outward.
  const auto sample = [](int i, int from, int to) {
    const double at = std::max(0.0, (i + 0.5) * from / to - 0.5);
    const int first = std::min(static_cast<int>(at), from - 1);
    return Sample{first, std::min(first + 1, from - 1), at - first};
  };
  const auto at = [&](int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  };
  const auto mix = [](double a, double b, double weight) { return a + (b - a) * weight; };
  for (int y = 0; y < height; ++y) {
    const Sample v = sample(y, picture.height, height);
    for (int x = 0; x < width; ++x) {
      const Sample h = sample(x, picture.width, width);
      // Mixes across in the upper and lower source rows, then down between the two results.
      // Rounding waits until the end, so its error does not add up.
      const auto channel = [&](std::uint8_t pc::Rgb::*c) {
        const double top = mix(at(h.first, v.first).*c, at(h.second, v.first).*c, h.weight);
        const double bottom = mix(at(h.first, v.second).*c, at(h.second, v.second).*c, h.weight);
        return static_cast<std::uint8_t>(std::lround(mix(top, bottom, v.weight)));
      };
      scaled.pixels.push_back({channel(&pc::Rgb::r), channel(&pc::Rgb::g), channel(&pc::Rgb::b)});
    }
  }
  return scaled;
}

double DifferingShare(const drawing::Picture& a, const drawing::Picture& b, int tolerance) {
  // Pictures that cannot be compared count as wholly different, which keeps a failed, empty
  // capture from passing as a match. Just the number of dots is checked, not width and height.
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const pc::Rgb p = a.pixels[i], q = b.pixels[i];
    // The channels widen to int before subtracting, so a difference may be negative until abs. A
    // dot counts once however many channels differ.
    differing += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                 std::abs(p.b - q.b) > tolerance;
  }
  return static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

double Brightness(const drawing::Picture& picture) {
  if (picture.pixels.empty()) return 0;
  const double sum = std::accumulate(picture.pixels.begin(), picture.pixels.end(), 0.0,
                                     [](double s, pc::Rgb p) { return s + p.r + p.g + p.b; });
  // Three channels a dot: a single pure red dot gives 255 / 3 = 85.
  return sum / (3.0 * static_cast<double>(picture.pixels.size()));
}

}  // namespace window::testing
