#include "platform/window/window_face.h"

#include <algorithm>

#include "platform/pc/rasteriser.h"

namespace window {

namespace {

using pc::timing::Nanoseconds;

constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr int kCellWidth = static_cast<int>(pc::CellWidth::Nine);
constexpr Size kPicture{pc::kColumns * kCellWidth, pc::kRows* pc::kGlyphHeight};

struct Rows {
  int first, last;
};

// The text rows whose picture differs between the state drawn before (none
// at first) and `next`; none when the picture is the same.
std::optional<Rows> ChangedRows(const std::optional<pc::Frame>& before, const pc::Frame& next) {
  if (!before || before->adapter != next.adapter || before->font != next.font ||
      before->dac != next.dac || before->attributePalette != next.attributePalette ||
      before->blinkEnabled != next.blinkEnabled || before->lineGraphics != next.lineGraphics) {
    return Rows{0, pc::kRows - 1};
  }
  Rows rows{pc::kRows, -1};
  const auto mark = [&rows](int row) {
    if (row < 0 || row >= pc::kRows) return;
    rows.first = std::min(rows.first, row);
    rows.last = std::max(rows.last, row);
  };
  const bool blinkFlipped = pc::timing::BlinkOn(before->number) != pc::timing::BlinkOn(next.number);
  constexpr std::size_t kRowBytes = pc::kColumns * 2;
  for (int row = 0; row < pc::kRows; ++row) {
    const auto from = static_cast<std::ptrdiff_t>(row * kRowBytes);
    const auto text = next.text.begin() + from;
    bool changed = !std::equal(text, text + kRowBytes, before->text.begin() + from);
    // Blinking cells change with the phase.
    for (std::size_t at = 1; !changed && blinkFlipped && next.blinkEnabled && at < kRowBytes;
         at += 2) {
      changed = (text[static_cast<std::ptrdiff_t>(at)] & 0x80) != 0;
    }
    if (changed) mark(row);
  }
  // The cursor, where it was and where it is, when it moved, changed or blinked.
  if (before->cursorVisible != next.cursorVisible || before->cursorColumn != next.cursorColumn ||
      before->cursorRow != next.cursorRow || before->cursorStart != next.cursorStart ||
      before->cursorEnd != next.cursorEnd || blinkFlipped) {
    if (before->cursorVisible) mark(before->cursorRow);
    if (next.cursorVisible) mark(next.cursorRow);
  }
  if (rows.last < 0) return std::nullopt;
  return rows;
}

}  // namespace

WindowFace::WindowFace(const Options& options)
    : monitor_(kPicture, options.scaling),
      picture_{kPicture.width, kPicture.height,
               std::vector<pc::Rgb>(static_cast<std::size_t>(kPicture.width * kPicture.height))} {}

Nanoseconds WindowFace::RealTime(const pc::Machine& machine) {
  return pacer_.MachineTimeAt(realtime::SteadyNow(), machine.Now(), realtime::Pacer::Lag::Forgiven);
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
  // Only the rows that changed are drawn again.
  if (const std::optional<Rows> rows = ChangedRows(shownState_, frame)) {
    pc::RasteriseRows(frame, rows->first, rows->last, picture_);
    monitor_.Show(picture_, rows->first * pc::kGlyphHeight,
                  (rows->last + 1) * pc::kGlyphHeight - 1);
  }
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
