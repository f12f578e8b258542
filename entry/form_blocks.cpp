#include "entry/form_blocks.h"

#include "display/console.h"
#include "entry/caller_defaults.h"
#include "entry/field.h"

void EnterFields(std::span<const FormField> fields) {
  for (const FormField& field : fields) {
    MoveCursor(field.column, field.row);
    bool escaped = false;
    StoreInSlot(field.slot, GetField(FieldDefault(field), field.width, escaped));
  }
}

void EnterGeneralBlock() {
  EnterFields(GeneralBlockFields);
}

void EnterReferencesBlock() {
  EnterFields(ReferencesBlockFields);
}
