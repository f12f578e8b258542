/*
 * Lists the nine screens once for exporter and tests alike, pairing a pointer to each image with
 * the identifier that becomes its file name.
 */
#pragma once

#include <array>
#include <string_view>

#include "resources/screens.h"

struct BuiltInScreen {
  std::string_view identifier;
  const ScreenImage* image;
};

inline constexpr std::array<BuiltInScreen, 9> kBuiltInScreens = {{
    {"mainmenu", &mainmenu},
    {"ArtData", &ArtData},
    {"CodeData", &CodeData},
    {"MusiData", &MusiData},
    {"LitData", &LitData},
    {"CourData", &CourData},
    {"DistData", &DistData},
    {"FNSHDATA", &FNSHDATA},
    {"commfnsh", &commfnsh},
}};
