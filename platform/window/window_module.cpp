#include "platform/window/window_module.h"

#include "platform/window/monitor.h"
#include "platform/window/window_face.h"

// No exception leaves the module: the program learns why in `why`.
std::unique_ptr<pc::Face> kestrion_open_window_face(window::Scaling scaling, std::string& why) {
  try {
    return std::make_unique<window::WindowFace>(window::Options{.scaling = scaling});
  } catch (const window::MonitorUnavailable& unavailable) {
    why = unavailable.what();
    return nullptr;
  }
}
