#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/pc/face.h"
#include "platform/pc/frame.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/timing.h"
#include "platform/realtime/key_answer.h"
#include "platform/realtime/pacer.h"

namespace pc {
class Machine;
}

namespace realtime {

// What came to a face while it waited, in the order it came: a key, the
// Ctrl-Break (or whatever the face takes for it), or the face no longer
// showing what it was given (it was resized, or given back and taken
// again), so that the next frame is presented whatever changed.
struct Arrival {
  enum class Kind : std::uint8_t { Key, CtrlBreak, ScreenLost };
  Kind kind = Kind::Key;
  pc::Key key{};
  friend bool operator==(const Arrival&, const Arrival&) = default;
};
using Arrivals = std::vector<Arrival>;

// The machine's face for every face that shows it to a person in real time.
// The pump keeps machine time in step with real time, decides when a frame
// is due (as it begins, or at once when the program has answered a key)
// and whether anything on it changed, numbers it, and holds the keys typed
// ahead of the BIOS buffer and the Ctrl-Break. A face derives from it
// and gives only what is its own: presenting a frame, and waiting for input,
// which it hands back; the pump delivers it.
class Pump : public pc::Face {
 public:
  using Nanoseconds = pc::timing::Nanoseconds;
  using Clock = std::function<Nanoseconds()>;

  void Sync(pc::Machine& machine) final;
  void AwaitInput(pc::Machine& machine) final;

  // Keys typed that the program has not read yet.
  bool KeysWaiting() const;
  // On: nothing blinks. Every frame is presented in blink's on phase, so
  // blinking cells and the cursor stand shown, and no frame is presented
  // for blink alone (still screens).
  void HoldBlinkOn(bool on) { blinkHeld_ = on; }

  // Keys typed while the BIOS buffer is full wait here; past this many
  // more, keys are lost as on a PC whose buffer is full.
  static constexpr std::size_t kTypeAhead = 32;
  // A host too slow to show every frame shows fewer, at least this often,
  // and lets the machine keep to real time in between.
  static constexpr Nanoseconds kLongestUnshown = 100'000'000;

 protected:
  // Behind real time by more than `mostLag`, the machine is let off the
  // difference rather than made to race, so a fade never rushes. `clock`
  // is the real time followed.
  explicit Pump(Nanoseconds mostLag, Clock clock = SteadyNow);

  // Whether the face can show the machine now. While it cannot (a
  // terminal too small for the screen) the program is held; Ctrl-Break
  // still ends it.
  virtual bool Showing() const { return true; }
  // Shows `frame`: the first, one that differs from the frame presented
  // before, or any after ScreenLost. Its number is the frame's own, which
  // sets the blink phase; an answer to a key comes within a frame already
  // presented, with its number.
  virtual void Present(const pc::Frame& frame) = 0;
  // Waits at most `longest` (without end when there is none) for input
  // and appends to `came` what came; returns at once when input is there.
  // `keyRoom` is how many keys the pump takes now without holding any
  // back (none while it holds some), so a face that can leave input unread
  // (a terminal) takes no more than that; past the room, keys wait in the
  // pump's type-ahead, and past that they are lost.
  virtual void Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom, Arrivals& came) = 0;

 private:
  using Lag = Pacer::Lag;

  Nanoseconds RealTime(Lag lag);
  // Takes the frame that begins at or before `at` unless it is taken
  // already, presenting it when it differs from the one shown; `real` is
  // the moment. Whether a frame was taken.
  bool TakeFrameAt(Nanoseconds at, Nanoseconds real);
  // Shows at once what the program drew in answer to a key, once it waits.
  void PresentAnswer();
  // Presents the machine as it is now, within the frame taken last.
  void Show();
  // Whether the machine has changed what it shows since the frame presented.
  bool ChangedSincePresented() const;
  // The face's Wait, with the held keys delivered before and what came
  // after.
  void Look(std::optional<Nanoseconds> longest);
  std::size_t KeyRoom() const;
  // Into the BIOS buffer, or held until it has room.
  void Type(pc::Key key);
  // Keys still waiting to be typed go with the program.
  void BreakIn();
  void Deliver();
  void HoldWhileNotShowing();

  Pacer pacer_;
  Clock clock_;
  pc::Machine* machine_ = nullptr;  // the machine of the call in progress

  std::optional<std::uint64_t> shownFrame_;  // the last frame taken
  std::uint64_t presentedChanges_ = 0;       // the machine's change count then
  bool presentedBlinks_ = false;             // something on it blinks
  bool screenLost_ = false;
  KeyAnswer keyAnswer_;
  Nanoseconds shownAt_ = 0;   // real time, on the machine clock
  Nanoseconds lastLook_ = 0;  // real time, on the machine clock

  bool blinkHeld_ = false;
  Arrivals came_;  // what the face's wait in progress hands back, reused
  std::deque<pc::Key> typedAhead_;
  bool brokenIn_ = false;  // Ctrl-Break has come: nothing holds the program any more
};

}  // namespace realtime
