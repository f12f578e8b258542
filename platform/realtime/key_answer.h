#pragma once

#include <cstdint>

namespace pc {
class Machine;
}

namespace realtime {

// When the answer to a key is shown. A program that has read a key, changed
// the screen and waits again (for the next key, through a pause, for the
// retrace) has drawn its answer: it is shown at once rather than at the
// next frame. What the program draws once it waits is timed by the frames,
// so fades and cycles keep them.
class KeyAnswer {
 public:
  // Whether the answer to the keys the program has read is to be shown now,
  // `changed` saying whether the screen differs from the one shown last:
  // the program waits with the screen as it drew it in answer. Each answer
  // is due once, and only while it is what the screen shows.
  bool Due(const pc::Machine& machine, bool changed);

 private:
  std::uint64_t keysRead_ = 0;  // by the answer last looked at
};

}  // namespace realtime
