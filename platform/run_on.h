#pragma once

#include "platform/pc/face.h"
#include "platform/pc/machine.h"

// Runs the program on `machine`, shown by `face`, to its end; the exit status.
int RunOn(pc::Machine& machine, pc::Face& face);
