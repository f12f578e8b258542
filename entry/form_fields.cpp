/*
 * Holds the place, width and record slot of the form fields, in tables for a general block, a
 * references block and each division's own questions. An entry reads column, row, width, slot, and
 * entries stand in the order of their rows. DivisionQuestionFields picks the table for a division.
 */
#include "entry/form_fields.h"

#include <array>

namespace {

using R = ApplicationRecord;

// In all these tables column and width add up to 77, as in 16 + 61 for Handle, so fields end at
// column 76. RealName alone stops earlier, at 55, as Abbreviation shares its row. No width exceeds
// its slot's capacity, so StoreInSlot cuts nothing typed here.
constexpr std::array<FormField, 8> kGeneralBlock = {{
    {16, 3, 40, &R::RealName},
    {75, 3, 2, &R::Abbreviation},
    {16, 4, 61, &R::Handle},
    {21, 5, 56, &R::StreetAddress},
    {29, 6, 48, &R::CityStateZipCountry},
    {25, 7, 52, &R::VoicePhone},
    {24, 8, 53, &R::DataPhone},
    {25, 9, 52, &R::BirthdateAge},
}};

constexpr std::array<FormField, 4> kReferencesBlock = {{
    {51, 11, 26, &R::Answer1},
    {5, 12, 72, &R::Answer2},
    {5, 14, 72, &R::Answer3},
    {5, 15, 72, &R::Answer4},
}};

// Starts at Answer5, behind the four slots of the references block.
constexpr std::array<FormField, 5> kArtistQuestions = {{
    {5, 18, 72, &R::Answer5},
    {5, 19, 72, &R::Answer6},
    {63, 20, 14, &R::Answer7},
    {49, 21, 28, &R::Answer8},
    {49, 22, 28, &R::Answer9},
}};

constexpr std::array<FormField, 5> kCodersQuestions = {{
    {5, 18, 72, &R::Answer5},
    {5, 19, 72, &R::Answer6},
    {37, 20, 40, &R::Answer7},
    {37, 21, 40, &R::Answer8},
    {5, 22, 72, &R::Answer9},
}};

constexpr std::array<FormField, 6> kMusicQuestions = {{
    {5, 18, 72, &R::Answer5},
    {5, 19, 72, &R::Answer6},
    {45, 20, 32, &R::Answer7},
    {46, 21, 31, &R::Answer8},
    {32, 22, 45, &R::Answer9},
    {51, 23, 26, &R::Answer10},
}};

constexpr std::array<FormField, 5> kLitQuestions = {{
    {5, 18, 72, &R::Answer5},
    {5, 19, 72, &R::Answer6},
    {44, 20, 33, &R::Answer7},
    {52, 21, 25, &R::Answer8},
    {57, 22, 20, &R::Answer9},
}};

// Starts at row 11 and Answer1, where the references block also lies, so a form using both would
// overwrite answers.
constexpr std::array<FormField, 12> kDistributionQuestions = {{
    {15, 11, 62, &R::Answer1},
    {26, 12, 51, &R::Answer2},
    {21, 13, 56, &R::Answer3},
    {28, 14, 49, &R::Answer4},
    {23, 15, 54, &R::Answer5},
    {30, 16, 47, &R::Answer6},
    {5, 17, 72, &R::Answer7},
    {19, 18, 58, &R::Answer8},
    {5, 19, 72, &R::Answer9},
    {17, 20, 60, &R::Answer10},
    {5, 21, 72, &R::Answer11},
    {12, 22, 65, &R::Answer12},
}};

constexpr std::array<FormField, 7> kCourierQuestions = {{
    {53, 17, 24, &R::Answer5},
    {5, 18, 72, &R::Answer6},
    {38, 19, 39, &R::Answer7},
    {51, 20, 26, &R::Answer8},
    {70, 21, 7, &R::Answer9},
    {24, 22, 53, &R::Answer10},
    {5, 23, 72, &R::Answer11},
}};

}  // namespace

const std::span<const FormField> GeneralBlockFields = kGeneralBlock;
const std::span<const FormField> ReferencesBlockFields = kReferencesBlock;

std::span<const FormField> DivisionQuestionFields(Division division) {
  switch (division) {
    case Artist:
      return kArtistQuestions;
    case Coders:
      return kCodersQuestions;
    case Music:
      return kMusicQuestions;
    case Lit:
      return kLitQuestions;
    case Distribution:
      return kDistributionQuestions;
    case Courier:
      return kCourierQuestions;
  }
  // A value outside the six, such as 7, gets an empty span, so a loop over it asks nothing.
  return {};
}
