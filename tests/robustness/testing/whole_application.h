#pragma once

#include "tests/robustness/testing/applicant_keys.h"

// One applicant's whole visit: the program starts, the Artist form is typed
// through, the report is written, the finish screen left for the menu again,
// and Exit chosen.
ApplicantKeys WholeApplication();
