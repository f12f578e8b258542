#include "platform/terminal/colour_mode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace terminal {
namespace {

// The levels of the 6x6x6 cube in xterm's palette (indices 16-231), and its
// grey ramp 8, 18, ... 238 (indices 232-255). Indices 0-15 are left out: they
// are the user's theme, not fixed colours.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int NearestCubeStep(int c) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - c) < std::abs(kCubeLevels[best] - c)) best = i;
  }
  return best;
}

int DistanceSquared(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

std::uint32_t Nearest256(pc::Rgb rgb) {
  const int r = rgb.r, g = rgb.g, b = rgb.b;
  const int cr = NearestCubeStep(r), cg = NearestCubeStep(g), cb = NearestCubeStep(b);
  const int cubeDistance =
      DistanceSquared(r, g, b, kCubeLevels[cr], kCubeLevels[cg], kCubeLevels[cb]);
  const int grey = std::clamp(((r + g + b) / 3 - 3) / 10, 0, 23);
  const int level = 8 + 10 * grey;
  const int greyDistance = DistanceSquared(r, g, b, level, level, level);
  if (greyDistance < cubeDistance) return static_cast<std::uint32_t>(232 + grey);
  return static_cast<std::uint32_t>(16 + 36 * cr + 6 * cg + cb);
}

// PC colour numbers in ANSI order: the PC has blue in bit 0, ANSI red.
constexpr std::array<std::uint8_t, 16> kAnsiOfPcColour = {0, 4,  2,  6,  1, 5,  3,  7,
                                                          8, 12, 10, 14, 9, 13, 11, 15};

// Below an eighth of full intensity a colour counts as black: that is how a
// fade shows when colours can only be named.
constexpr int kDarkest = 0x20;

void AppendNumber(std::uint32_t n, std::string& out) {
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

}  // namespace

std::optional<ColourMode> ParseColourMode(std::string_view name) {
  if (name == "24bit") return ColourMode::TrueColour;
  if (name == "256") return ColourMode::Colours256;
  if (name == "16") return ColourMode::Colours16;
  if (name == "palette") return ColourMode::Palette;
  return std::nullopt;
}

ColourMode DetectColourMode(std::string_view colorterm, std::string_view term) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourMode::TrueColour;
  if (term.ends_with("-direct")) return ColourMode::TrueColour;
  if (term.find("256color") != std::string_view::npos) return ColourMode::Colours256;
  return ColourMode::Colours16;
}

std::uint32_t TerminalColour(ColourMode mode, int number, pc::Rgb rgb) {
  switch (mode) {
    case ColourMode::TrueColour:
      return static_cast<std::uint32_t>(rgb.r << 16 | rgb.g << 8 | rgb.b);
    case ColourMode::Colours256:
      return Nearest256(rgb);
    case ColourMode::Colours16:
      if (std::max({rgb.r, rgb.g, rgb.b}) < kDarkest) return 0;
      return static_cast<std::uint32_t>(AnsiColour(number));
    case ColourMode::Palette:
      return static_cast<std::uint32_t>(AnsiColour(number));
    case ColourMode::Monochrome:
      return MonochromeLevel(rgb);
  }
  return 0;
}

std::uint32_t MonochromeLevel(pc::Rgb rgb) {
  // Below dark grey's strongest component, above light grey's.
  constexpr int kLit = 0x20, kBright = 0xC0;
  const int strongest = std::max({rgb.r, rgb.g, rgb.b});
  return strongest < kLit ? 0 : strongest < kBright ? 1 : 2;
}

int AnsiColour(int number) {
  return kAnsiOfPcColour[static_cast<std::size_t>(number & 15)];
}

void AppendColourParameters(ColourMode mode, bool background, std::uint32_t colour,
                            std::string& out) {
  switch (mode) {
    case ColourMode::TrueColour:
      out += background ? "48;2;" : "38;2;";
      AppendNumber(colour >> 16, out);
      out += ';';
      AppendNumber(colour >> 8 & 0xFF, out);
      out += ';';
      AppendNumber(colour & 0xFF, out);
      return;
    case ColourMode::Colours256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(colour, out);
      return;
    case ColourMode::Colours16:
    case ColourMode::Palette:
      // 30-37 and 40-47, and for the bright half 90-97 and 100-107.
      AppendNumber((colour < 8 ? 30 : 82) + colour + (background ? 10 : 0), out);
      return;
    case ColourMode::Monochrome:
      // Reverse video on and off, bold and normal intensity: no colour.
      out += background ? (colour != 0 ? "7" : "27") : (colour != 0 ? "1" : "22");
      return;
  }
}

}  // namespace terminal
