#pragma once

#include <memory>
#include <string>

#include "platform/pc/face.h"
#include "platform/window/layout.h"

namespace window {

// The window module's one entry point: opens a window showing pictures as
// `scaling` says, or gives nothing with the reason in `why`.
using OpenFace = std::unique_ptr<pc::Face>(Scaling scaling, std::string& why);

// The name the program looks the entry point up by, once the module is loaded.
inline constexpr const char* kOpenFaceSymbol = "kestrion_open_window_face";

}  // namespace window

extern "C" window::OpenFace kestrion_open_window_face;
