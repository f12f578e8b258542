#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/headless/timeline.h"
#include "platform/pc/face.h"
#include "platform/pc/timing.h"

namespace headless {

// Thrown out of the program when the timeline has no more keys to give and
// the idle limit has passed; Run turns it into Outcome::OutOfKeys.
struct OutOfKeys {};

// A face with no screen and no real clock: keys come from a timeline at
// their moments of machine time, and waiting for a key jumps the clock to
// the next one.
class HeadlessFace : public pc::Face {
 public:
  // With `endAtKeyCheck`, once the timeline is used up the run also ends the
  // first time the program checks for a key and finds none.
  HeadlessFace(const Timeline& timeline, std::uint64_t idleLimitMs, bool endAtKeyCheck = false);

  // Types the keys whose moment has come while the keyboard buffer has room
  // (the rest wait, in order, as in a keyboard's own queue) and presses
  // Ctrl-Break at its turn; ends the run once the timeline is used up and
  // the idle limit has passed since its last key (or the program looks for
  // keys, with endAtKeyCheck).
  void Sync(pc::Machine& machine) override;
  // Moves the clock on to the next key, or to the end of the idle limit.
  void AwaitInput(pc::Machine& machine) override;

 private:
  void Deliver(pc::Machine& machine);
  void EndIfIdle(const pc::Machine& machine) const;

  const Timeline& timeline_;
  pc::timing::Nanoseconds idleLimit_;
  bool endAtKeyCheck_;
  std::size_t next_ = 0;  // the first key not yet delivered
  pc::timing::Nanoseconds lastDelivered_ = 0;
};

}  // namespace headless
