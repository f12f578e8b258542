/*
 * Replaces unsuitable characters one for one, so the length stays the same: "A/B?" becomes "A_B_".
 */
#include "output/file_name.h"

std::string AbbreviationForFileName(std::string_view abbreviation) {
  constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";
  std::string name(abbreviation);
  for (char& character : name) {
    if (kNotInFileNames.find(character) != std::string_view::npos) character = '_';
  }
  return name;
}
