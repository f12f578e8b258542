#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/drawing/rasteriser.h"
#include "platform/pc/adapter.h"
#include "platform/pc/frame.h"
#include "platform/pc/timing.h"

namespace window::testing {

// The pictures the rasteriser draws of the main menu as it idles: the
// program run with no keys on a machine of its own, every state the machine
// passes through between two moments, in both blink phases. Which of them a
// window shows at a given moment depends on the timing of the host, so a
// screenshot is checked against them all.
class IdleMenu {
 public:
  IdleMenu(pc::Adapter adapter, pc::timing::Nanoseconds from, pc::timing::Nanoseconds to);

  std::size_t size() const { return frames_.size(); }
  drawing::Picture Picture(std::size_t index) const { return drawing::Rasterise(frames_[index]); }
  bool Shows(const drawing::Picture& picture) const;
  // The fewest dots in which `picture` differs from one of the pictures.
  std::size_t FewestDifferences(const drawing::Picture& picture) const;

 private:
  std::vector<pc::Frame> frames_;
  std::unordered_multimap<std::size_t, std::size_t> byPictureHash_;  // to index in frames_
};

}  // namespace window::testing
