#include "entry/division_form.h"

void RunDivisionForm(Division) {}
