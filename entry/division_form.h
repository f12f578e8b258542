#pragma once

#include "entry/application.h"
#include "entry/division.h"

// Shows the division's form and takes every field of it into `record`,
// which then holds the division and its answers.
void RunDivisionForm(Division division, ApplicationRecord& record);
