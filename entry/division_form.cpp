/*
 * Draws the division's form image first, since the fields are edited on top of it, then fills the
 * record block by block.
 */
#include "entry/division_form.h"

#include "display/presenter.h"
#include "divisions/divisions.h"
#include "entry/form_blocks.h"

void RunDivisionForm(Division division, ApplicationRecord& record) {
  const DivisionDescription& description = DescriptionOf(division);
  ShowScreen(*description.formImage, description.formIdentifier);
  record.Division = division;
  for (const Block* block : description.blocks) EnterBlock(record, *block);
}
