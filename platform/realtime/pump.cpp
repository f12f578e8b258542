#include "platform/realtime/pump.h"

#include <algorithm>
#include <utility>

#include "platform/drawing/cell_look.h"
#include "platform/pc/machine.h"

namespace realtime {

namespace {

using pc::timing::FrameAt;
using pc::timing::FrameStart;
using pc::timing::Nanoseconds;

using pc::timing::kMillisecond;

// What blinks: the cells with the blink bit, and the text cursor.
bool Blinks(const pc::Frame& frame) {
  return frame.cursorVisible || drawing::AnyCellBlinks(frame);
}

}  // namespace

Pump::Pump(Nanoseconds mostLag, Clock clock) : pacer_(mostLag), clock_(std::move(clock)) {}

Nanoseconds Pump::RealTime(Lag lag) {
  return pacer_.MachineTimeAt(clock_(), machine_->Now(), lag);
}

void Pump::Sync(pc::Machine& machine) {
  machine_ = &machine;
  HoldWhileNotShowing();
  const Nanoseconds now = machine.Now();
  Nanoseconds real = RealTime(Lag::Forgiven);
  // Behind real time by more than a frame, the machine catches up before
  // anything more is shown, unless nothing has been shown for too long.
  if (real <= now + FrameStart(1) || real >= shownAt_ + kLongestUnshown) {
    TakeFrameAt(std::min(real, now), real);
  }
  PresentAnswer();
  // Behind real time, input is taken in every millisecond. Ahead of it, the
  // machine waits for the next frame before real time has caught up, and
  // takes input in then: a look now would be a wake-up of its own.
  if (real > now && real >= lastLook_ + kMillisecond) {
    Look(0);
    lastLook_ = real;
  }
  // Ahead of real time the machine runs on: nothing it does can be seen
  // before the next frame begins, so it waits only once it has reached
  // that frame, taking input in, until the frame's moment comes (through a
  // long pause, frame by frame, so that blink goes on). A key typed
  // meanwhile goes to the program at once, whose answer is shown as soon
  // as it waits again.
  const std::size_t room = machine.KeyBufferRoom();
  for (Nanoseconds next = FrameStart(FrameAt(real) + 1);
       Showing() && now >= next && machine.KeyBufferRoom() == room;
       next = FrameStart(FrameAt(real) + 1)) {
    // With nothing to show before the pause ends (no change, nothing that
    // blinks), one wait takes it all.
    const bool nothingToShow = !screenLost_ && !presentedBlinks_ && !ChangedSincePresented();
    Look((nothingToShow ? now : next) - real);
    real = RealTime(Lag::Forgiven);
    lastLook_ = real;
    TakeFrameAt(std::min(real, now), real);
  }
  Deliver();
}

void Pump::AwaitInput(pc::Machine& machine) {
  machine_ = &machine;
  HoldWhileNotShowing();
  // Waiting for a key, the machine is idle and its clock simply follows
  // real time.
  machine.AdvanceTo(RealTime(Lag::Kept));
  const bool taken = TakeFrameAt(machine.Now(), machine.Now());
  PresentAnswer();
  Deliver();
  if (machine.KeyBufferRoom() < pc::Machine::kKeyBufferSize || brokenIn_) return;
  // What the program drew since this frame was taken, not in answer to a
  // key, goes out with the next; after that nothing changes on screen while
  // the program waits but what blinks, so sleep until its next phase or the
  // next key (the wait ends at once for input already there).
  std::optional<Nanoseconds> until;
  if (screenLost_) {
    until = machine.Now();
  } else if (!taken && shownFrame_ && ChangedSincePresented()) {
    until = FrameStart(*shownFrame_ + 1);
  } else if (presentedBlinks_ && shownFrame_) {
    const std::uint64_t phase = pc::timing::kFramesPerBlinkPhase;
    until = FrameStart((*shownFrame_ / phase + 1) * phase);
  }
  std::optional<Nanoseconds> longest;
  if (until) longest = *until > machine.Now() ? *until - machine.Now() : 0;
  Look(longest);
  machine.AdvanceTo(RealTime(Lag::Kept));
  // Input was just taken in: the program's answer to it needs no look of
  // its own before it is shown.
  lastLook_ = machine.Now();
  TakeFrameAt(machine.Now(), machine.Now());
}

bool Pump::TakeFrameAt(Nanoseconds at, Nanoseconds real) {
  if (!Showing()) return false;
  const std::uint64_t number = FrameAt(at);
  const bool next = !shownFrame_ || *shownFrame_ < number;
  if (!next && !screenLost_) return false;
  const bool present =
      screenLost_ || !shownFrame_ || ChangedSincePresented() ||
      (presentedBlinks_ && pc::timing::BlinkOn(*shownFrame_) != pc::timing::BlinkOn(number));
  shownFrame_ = std::max(number, shownFrame_.value_or(0));
  shownAt_ = real;
  if (present) Show();
  return next;
}

void Pump::PresentAnswer() {
  if (Showing() && shownFrame_ && keyAnswer_.Due(*machine_, ChangedSincePresented())) Show();
}

void Pump::Show() {
  pc::Frame frame = machine_->Snapshot();
  // In a pause the machine clock has run ahead; nothing changes meanwhile
  // but the blink phase, which follows the frame shown. An answer to a key
  // is shown within the frame taken last.
  frame.number = *shownFrame_;
  if (blinkHeld_) {
    // The first frame of the on phase this one falls in or follows.
    const std::uint64_t cycle = 2 * pc::timing::kFramesPerBlinkPhase;
    frame.number -= frame.number % cycle;
  }
  presentedChanges_ = machine_->Changes();
  presentedBlinks_ = !blinkHeld_ && Blinks(frame);
  screenLost_ = false;
  Present(frame);
}

bool Pump::ChangedSincePresented() const {
  return machine_->Changes() != presentedChanges_;
}

void Pump::Look(std::optional<Nanoseconds> longest) {
  Deliver();
  came_.clear();
  Wait(longest, KeyRoom(), came_);
  for (const Arrival& arrival : came_) {
    switch (arrival.kind) {
      case Arrival::Kind::Key:
        Type(arrival.key);
        break;
      case Arrival::Kind::CtrlBreak:
        BreakIn();
        break;
      case Arrival::Kind::ScreenLost:
        screenLost_ = true;
        break;
    }
  }
  Deliver();
}

void Pump::HoldWhileNotShowing() {
  if (Showing()) return;
  while (!Showing() && !brokenIn_) Look(std::nullopt);
  // Whatever the face showed before is gone.
  screenLost_ = true;
}

bool Pump::KeysWaiting() const {
  return KeyRoom() < pc::Machine::kKeyBufferSize;
}

std::size_t Pump::KeyRoom() const {
  return typedAhead_.empty() && machine_ != nullptr ? machine_->KeyBufferRoom() : 0;
}

void Pump::Type(pc::Key key) {
  Deliver();
  if (typedAhead_.empty() && machine_ != nullptr &&
      machine_->TypeKey(key.character, key.scanCode)) {
    return;
  }
  if (typedAhead_.size() < kTypeAhead) typedAhead_.push_back(key);
}

void Pump::BreakIn() {
  typedAhead_.clear();
  brokenIn_ = true;
  if (machine_ != nullptr) machine_->PressCtrlBreak();
}

void Pump::Deliver() {
  while (!typedAhead_.empty() && machine_ != nullptr &&
         machine_->TypeKey(typedAhead_.front().character, typedAhead_.front().scanCode)) {
    typedAhead_.pop_front();
  }
}

}  // namespace realtime
