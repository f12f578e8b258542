/*
 * Plays a timeline of keys into the machine and ends the run by throwing OutOfKeys. Sync delivers
 * the keys already due, while AwaitInput first moves the clock to the next key or, after the last,
 * to the idle limit.
 */
#include "platform/headless/headless_face.h"

#include "platform/pc/machine.h"

namespace headless {

HeadlessFace::HeadlessFace(const Timeline& timeline, std::uint64_t idleLimitMs, bool endAtKeyCheck)
    : timeline_(timeline), idleLimit_(idleLimitMs * 1'000'000), endAtKeyCheck_(endAtKeyCheck) {}

void HeadlessFace::Sync(pc::Machine& machine) {
  Deliver(machine);
  EndIfIdle(machine);
}

void HeadlessFace::AwaitInput(pc::Machine& machine) {
  const auto& keys = timeline_.keys();
  if (next_ < keys.size()) {
    machine.AdvanceTo(keys[next_].at);
    Deliver(machine);
    return;
  }
  machine.AdvanceTo(lastDelivered_ + idleLimit_);
  EndIfIdle(machine);
}

void HeadlessFace::Deliver(pc::Machine& machine) {
  const auto& keys = timeline_.keys();
  for (; next_ < keys.size() && keys[next_].at <= machine.Now(); ++next_) {
    const TimedKey& key = keys[next_];
    if (key.kind == TimedKey::Kind::CtrlBreak) {
      machine.PressCtrlBreak();
    } else if (!machine.TypeKey(key.character, key.scanCode)) {
      // `next_` has not moved, so a refused key is tried again at the next call, before any later
      // one.
      return;
    }
    lastDelivered_ = machine.Now();
  }
}

// Never throws while keys remain. With `endAtKeyCheck_`, a look for keys in an empty buffer ends
// the run early.
void HeadlessFace::EndIfIdle(const pc::Machine& machine) const {
  if (next_ == timeline_.keys().size() &&
      (machine.Now() >= lastDelivered_ + idleLimit_ ||
       (endAtKeyCheck_ && machine.LookingForKeys() &&
        machine.KeyBufferRoom() == pc::Machine::kKeyBufferSize))) {
    throw OutOfKeys{};
  }
}

}  // namespace headless
