#pragma once

#include <cstdint>

// The six divisions, numbered as the main menu lists them; menu entry 7 is Exit.
enum Division : std::uint8_t {
  Artist = 1,
  Coders = 2,
  Music = 3,
  Lit = 4,
  Distribution = 5,
  Courier = 6,
};
