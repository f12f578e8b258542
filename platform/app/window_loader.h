#pragma once

#include <string>

#include "platform/window/window_module.h"

// The window face's entry point, from the module beside this program's own
// executable; nothing, with the reason in `why`, when the module is missing
// or does not load.
window::OpenFace* LoadWindowModule(std::string& why);
