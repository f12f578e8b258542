#pragma once

#include <span>

#include "entry/form_fields.h"

// Asks each field in turn, storing its answer in the record. Escape leaves
// a field empty and goes on: there is no way back and no way out.
void EnterFields(std::span<const FormField> fields);

// The eight fields every form begins with.
void EnterGeneralBlock();
// The vouchers and boards, on every form but Distribution.
void EnterReferencesBlock();
