#pragma once

#include <span>
#include <vector>

#include "entry/division.h"
#include "entry/form_fields.h"

// The fields of `division`'s form in the order they are asked.
inline std::vector<FormField> FieldsOf(Division division) {
  std::vector<FormField> fields(GeneralBlockFields.begin(), GeneralBlockFields.end());
  if (division != Distribution)
    fields.insert(fields.end(), ReferencesBlockFields.begin(), ReferencesBlockFields.end());
  const std::span<const FormField> questions = DivisionQuestionFields(division);
  fields.insert(fields.end(), questions.begin(), questions.end());
  return fields;
}
