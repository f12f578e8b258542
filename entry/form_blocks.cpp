/*
 * Moves the cursor to each question before editing, because GetField takes the field's place from
 * the cursor.
 */
#include "entry/form_blocks.h"

#include "display/console.h"
#include "entry/caller_defaults.h"
#include "entry/field.h"

void EnterBlock(ApplicationRecord& record, const Block& block) {
  for (const Question& question : block.questions) {
    MoveCursor(question.column, question.row);
    bool escaped = false;
    // escaped goes unread: after Escape the field's default is stored.
    StoreInSlot(record, question.slot, GetField(FieldDefault(question), question.width, escaped));
  }
}
