#pragma once

#include "divisions/application_record.h"
#include "divisions/divisions.h"

// Asks each question of `block` in turn, storing its answer in `record`.
// Escape leaves a field empty and goes on: there is no way back and no way
// out.
void EnterBlock(ApplicationRecord& record, const Block& block);
