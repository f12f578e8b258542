#pragma once

#include <span>

#include "entry/application.h"
#include "entry/division.h"

// One answer area of a form image: where its first cell is, how many cells
// it has, and which slot of the record takes the answer.
struct FormField {
  int column;
  int row;
  int width;
  RecordSlot slot;
};

// The fields in the order they are asked.
extern const std::span<const FormField> GeneralBlockFields;
extern const std::span<const FormField> ReferencesBlockFields;
std::span<const FormField> DivisionQuestionFields(Division division);
