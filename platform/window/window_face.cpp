#include "platform/window/window_face.h"

#include <algorithm>
#include <chrono>

#include "platform/pc/rasteriser.h"

namespace window {

namespace {

using pc::timing::Nanoseconds;

constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr int kCellWidth = static_cast<int>(pc::CellWidth::Nine);
constexpr Size kPicture{pc::kColumns * kCellWidth, pc::kRows* pc::kGlyphHeight};

// Whether two frames draw the same picture: the same state, and the same
// phase of blink.
bool SamePicture(const pc::Frame& a, pc::Frame b) {
  if (pc::timing::BlinkOn(a.number) != pc::timing::BlinkOn(b.number)) return false;
  b.number = a.number;
  return a == b;
}

Nanoseconds SteadyNow() {
  return static_cast<Nanoseconds>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count());
}

}  // namespace

WindowFace::WindowFace(const Options& options) : monitor_(kPicture, options.scaling) {}

Nanoseconds WindowFace::RealTime(const pc::Machine& machine) {
  return pacer_.MachineTimeAt(SteadyNow(), machine.Now());
}

void WindowFace::Sync(pc::Machine& machine) {
  const Nanoseconds machineNow = machine.Now();
  Nanoseconds real = RealTime(machine);
  // Behind real time by more than a frame, the machine catches up before
  // anything more is shown, unless nothing has been shown for too long.
  const Nanoseconds frame = pc::timing::FrameStart(1);
  if (real <= machineNow + frame || real >= shownAt_ + kLongestUnshown) {
    ShowFrameAt(machine, std::min(real, machineNow), real);
  }
  if (real >= lastEvents_ + kMillisecond) TakeEvents(machine);
  // Ahead of real time the machine runs on: nothing it does can be seen
  // before the next frame begins, so it waits only once it has reached
  // that frame, taking events in, until the frame's moment comes (through a
  // long pause, frame by frame, so that blink goes on). A key typed
  // meanwhile lets the program answer it in time for that frame.
  const std::size_t room = machine.KeyBufferRoom();
  for (Nanoseconds next = pc::timing::FrameStart(pc::timing::FrameAt(real) + 1);
       machineNow >= next && machine.KeyBufferRoom() == room;
       next = pc::timing::FrameStart(pc::timing::FrameAt(real) + 1)) {
    WaitForEvents(machine, next - real);
    real = RealTime(machine);
    ShowFrameAt(machine, std::min(real, machineNow), real);
  }
  FeedTypedAhead(machine);
}

void WindowFace::AwaitInput(pc::Machine& machine) {
  // Machine time follows real time while the program waits for a key.
  machine.AdvanceTo(RealTime(machine));
  ShowFrameAt(machine, machine.Now(), machine.Now());
  const Nanoseconds nextFrame = pc::timing::FrameStart(pc::timing::FrameAt(machine.Now()) + 1);
  WaitForEvents(machine, nextFrame - machine.Now());
  machine.AdvanceTo(RealTime(machine));
  ShowFrameAt(machine, machine.Now(), machine.Now());
  FeedTypedAhead(machine);
}

// Shows the frame that begins at or before `at`, unless it is on screen;
// `real` is the moment it is shown.
void WindowFace::ShowFrameAt(const pc::Machine& machine, Nanoseconds at, Nanoseconds real) {
  const std::uint64_t number = pc::timing::FrameAt(at);
  if (shownFrame_ && *shownFrame_ >= number) return;
  shownFrame_ = number;
  shownAt_ = real;
  pc::Frame frame = machine.Snapshot();
  // In a pause the machine clock has run ahead; nothing changes meanwhile
  // but the blink phase, which follows the frame shown.
  frame.number = number;
  if (!shownState_ || !SamePicture(*shownState_, frame)) monitor_.Show(pc::Rasterise(frame));
  shownState_ = std::move(frame);
}

void WindowFace::WaitForEvents(pc::Machine& machine, Nanoseconds longest) {
  const auto milliseconds = static_cast<int>(std::max<Nanoseconds>(longest / kMillisecond, 1));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds) != 0) Handle(event, machine);
  TakeEvents(machine);
}

void WindowFace::TakeEvents(pc::Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, machine);
  lastEvents_ = RealTime(machine);
}

void WindowFace::Handle(const SDL_Event& event, pc::Machine& machine) {
  switch (event.type) {
    case SDL_QUIT:
      BreakIn(machine);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        monitor_.Refresh();
      }
      break;
    case SDL_KEYDOWN: {
      const KeyPress press = TranslateKeyDown(event.key.keysym);
      if (press.kind == KeyPress::Kind::Key) Type(press.key, machine);
      if (press.kind == KeyPress::Kind::CtrlBreak) BreakIn(machine);
      // Alt+Enter held down turns fullscreen over once, not with every repeat.
      if (press.kind == KeyPress::Kind::ToggleFullscreen && event.key.repeat == 0) {
        monitor_.ToggleFullscreen();
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const PcKey key : TranslateText(event.text.text)) Type(key, machine);
      break;
    default:
      break;
  }
}

void WindowFace::Type(PcKey key, pc::Machine& machine) {
  FeedTypedAhead(machine);
  if (typedAhead_.empty() && machine.TypeKey(key.character, key.scanCode)) return;
  if (typedAhead_.size() < kTypeAhead) typedAhead_.push_back(key);
}

// Ctrl-Break, Ctrl-C and closing the window break the program off; keys
// still waiting to be typed go with it.
void WindowFace::BreakIn(pc::Machine& machine) {
  typedAhead_.clear();
  machine.PressCtrlBreak();
}

void WindowFace::FeedTypedAhead(pc::Machine& machine) {
  while (!typedAhead_.empty() &&
         machine.TypeKey(typedAhead_.front().character, typedAhead_.front().scanCode)) {
    typedAhead_.pop_front();
  }
}

}  // namespace window
