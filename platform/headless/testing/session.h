#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/frame.h"

namespace headless::testing {

// Frames first to last (inclusive) of a recorded run.
struct Scene {
  std::string name;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};

struct Recording {
  std::vector<pc::Frame> frames;  // every frame of the run, frame n at index n
  // The answers to keys, each shown within the frame its number names.
  std::vector<pc::Frame> answers;
  std::vector<Scene> scenes;
};

// The whole program on the headless machine's virtual clock, so the same
// frames every time: start-up until the menu is idle, 10 s of the menu
// animating, one screen change (Enter on the Artist entry: fade out, reset,
// fade in of the form), and typing one 72-character field of that form.
Recording RecordSession();

}  // namespace headless::testing
