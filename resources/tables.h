#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Menu entries by Selection 1-7 (index 0 unused); each exactly 26
// characters, \xC4 the rule character.
inline constexpr std::array<std::string_view, 8> MenuLabels = {
    "",
    " APPLY FOR ARTiST DiViSiON",
    " APPLY FOR CODERS DiViSiON",
    " APPLY FOR MUSiC DiViSiON ",
    "\xC4 APPLY FOR LiT DiViSiON \xC4",
    "\xC4 APPLY FOR DiSTRiBUTiON \xC4",
    "\xC4\xC4\xC4\xC4 APPLY FOR COURiER \xC4\xC4\xC4",
    "EXiT APPLiCATiON GENERATOR",
};

// Colour cycles, indexed from 1 (index 0 unused).
inline constexpr std::array<std::uint8_t, 28> MenuColourCycle = {
    0, 4, 4, 12, 12, 12, 12, 12, 7, 7, 7, 12, 12, 12, 12, 12, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
inline constexpr std::array<std::uint8_t, 33> PromptColourCycle = {
    0, 4, 4, 12, 12, 12, 12, 12, 7, 7, 7, 12, 12, 12, 12, 12, 4,
    4, 8, 8, 8,  8,  8,  8,  8,  8, 8, 8, 8,  8,  8,  8,  8};

inline constexpr std::string_view ContinuePrompt = "<< Press Any Key to Continue >>";

// The group's headquarters board, named in the report's upload line and on
// both closing screens.
inline constexpr std::string_view HeadquartersBoard = "The Crimson Obelisk";
inline constexpr std::string_view HeadquartersNumber = "(818) 555-0194";
