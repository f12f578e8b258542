#pragma once

#include "divisions/application_record.h"
#include "divisions/division.h"

// Shows the division's form and takes every field of it into `record`,
// which then holds the division and its answers.
void RunDivisionForm(Division division, ApplicationRecord& record);
