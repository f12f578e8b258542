#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "divisions/bounded_text.h"
#include "divisions/division.h"

// The application record a division form fills and the report writer, the
// closing screens and the report reader read.
struct ApplicationRecord {
  ::Division Division = Artist;
  BoundedText<72> RealName;
  BoundedText<2> Abbreviation;
  BoundedText<72> Handle;
  BoundedText<72> StreetAddress;
  BoundedText<72> CityStateZipCountry;
  BoundedText<72> VoicePhone;
  BoundedText<72> DataPhone;
  BoundedText<72> BirthdateAge;
  BoundedText<80> Answer1;
  BoundedText<80> Answer2;
  BoundedText<80> Answer3;
  BoundedText<80> Answer4;
  BoundedText<80> Answer5;
  BoundedText<80> Answer6;
  BoundedText<80> Answer7;
  BoundedText<80> Answer8;
  BoundedText<80> Answer9;
  BoundedText<80> Answer10;
  BoundedText<80> Answer11;
  BoundedText<80> Answer12;
  BoundedText<255> FileSuffix;
  // The report's name once written; the packet closing screen puts the
  // packet's name here.
  BoundedText<255> FileName;
};

// One text slot of the record, whatever its capacity.
using RecordSlot =
    std::variant<BoundedText<2> ApplicationRecord::*, BoundedText<72> ApplicationRecord::*,
                 BoundedText<80> ApplicationRecord::*>;

inline std::string_view SlotText(const ApplicationRecord& record, RecordSlot slot) {
  return std::visit([&record](auto member) { return (record.*member).Text(); }, slot);
}

// Keeps the first characters of `text` that the slot has room for.
inline void StoreInSlot(ApplicationRecord& record, RecordSlot slot, std::string_view text) {
  std::visit([&record, text](auto member) { (record.*member).Assign(text); }, slot);
}

// How many characters the slot keeps.
inline std::size_t SlotCapacity(RecordSlot slot) {
  return std::visit(
      [](auto member) {
        return std::remove_cvref_t<decltype(std::declval<ApplicationRecord>().*member)>::kCapacity;
      },
      slot);
}
