#include "platform/terminal/terminal_face.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/pc/machine.h"
#include "platform/terminal/parting_text.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_screen.h"

namespace terminal {

namespace {

using pc::timing::Nanoseconds;
using realtime::SteadyNow;

constexpr Nanoseconds kMillisecond = 1'000'000;
// How long after an Escape the rest of a sequence may come. Terminals send a
// key's sequence in one piece; a person does not type the next key so soon.
constexpr Nanoseconds kEscapeWait = 50 * kMillisecond;

constexpr char kSynchronizedOutputQuery[] = "\x1b[?2026$p";
constexpr char kBeginFrame[] = "\x1b[?2026h";
constexpr char kEndFrame[] = "\x1b[?2026l";

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

void WriteWhole(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; SIGHUP follows
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool HasBlinkingCells(const pc::Frame& frame) {
  if (!frame.blinkEnabled) return false;
  for (std::size_t i = 1; i < frame.text.size(); i += 2) {
    if ((frame.text[i] & 0x80) != 0) return true;
  }
  return false;
}

}  // namespace

TerminalFace::TerminalFace(ColourMode mode, int in, int out) : in_(in), out_(out), writer_(mode) {
  TakeTerminal(in_, out_);
  InstallSignalHandlers();
  Send(kSynchronizedOutputQuery);
  PlaceScreen();
}

TerminalFace::~TerminalFace() {
  GiveBackTerminal();
}

void TerminalFace::Leave(const pc::Frame& last) {
  GiveBackTerminal();
  Send(PartingText(last, writer_.mode(), ctrlBreak_));
}

Nanoseconds TerminalFace::RealTime(const pc::Machine& machine, Lag lag) {
  return pacer_.MachineTimeAt(SteadyNow(), machine.Now(), lag);
}

void TerminalFace::Sync(pc::Machine& machine) {
  HoldWhileTooSmall(machine);
  Nanoseconds real = RealTime(machine, Lag::Forgiven);
  ShowFrameAt(machine, std::min(real, machine.Now()));
  if (real >= lastLook_ + kMillisecond) {
    Wait(machine, 0);
    lastLook_ = real;
  }
  // Ahead of real time the machine runs on: nothing it does can be seen
  // before the next frame begins, so it waits only once it has reached
  // that frame, taking keys in, until the frame's moment comes. A key typed
  // meanwhile lets the program answer it in time for that frame.
  const std::size_t room = machine.KeyBufferRoom();
  for (Nanoseconds next = pc::timing::FrameStart(shownFrame_.value_or(0) + 1);
       fits_ && machine.Now() >= next && machine.KeyBufferRoom() == room;
       next = pc::timing::FrameStart(shownFrame_.value_or(0) + 1)) {
    Wait(machine, next > real ? next - real : 0);
    real = RealTime(machine, Lag::Forgiven);
    ShowFrameAt(machine, std::min(real, machine.Now()));
  }
}

void TerminalFace::AwaitInput(pc::Machine& machine) {
  HoldWhileTooSmall(machine);
  // Waiting for a key, the machine is idle and its clock simply follows
  // real time.
  machine.AdvanceTo(RealTime(machine, Lag::Kept));
  const bool shownNow = ShowFrameAt(machine, machine.Now());
  TakeInput(machine);
  if (machine.KeyBufferRoom() < pc::Machine::kKeyBufferSize || ctrlBreak_) return;
  // What the program drew since this frame was shown goes out with the
  // next; after that nothing changes on screen while the program waits but
  // blinking cells, so sleep until their next phase or the next key.
  std::optional<Nanoseconds> until;
  if (!shownNow && shownFrame_ && !ShownIsCurrent(machine)) {
    until = pc::timing::FrameStart(*shownFrame_ + 1);
  } else if (blinking_ && shownFrame_) {
    const std::uint64_t phase = pc::timing::kFramesPerBlinkPhase;
    until = pc::timing::FrameStart((*shownFrame_ / phase + 1) * phase);
  }
  std::optional<Nanoseconds> longest;
  if (until) longest = *until > machine.Now() ? *until - machine.Now() : 0;
  Wait(machine, longest);
  machine.AdvanceTo(RealTime(machine, Lag::Kept));
  ShowFrameAt(machine, machine.Now());
}

bool TerminalFace::ShowFrameAt(const pc::Machine& machine, Nanoseconds at) {
  if (!fits_) return false;
  const std::uint64_t number = pc::timing::FrameAt(at);
  if (shownFrame_ && *shownFrame_ >= number) return false;
  shownFrame_ = number;
  pc::Frame frame = machine.Snapshot();
  // In a pause the machine clock has run ahead; only the blink phase
  // follows the frame shown.
  frame.number = number;
  blinking_ = HasBlinkingCells(frame);
  frameBytes_ = synchronized_ ? kBeginFrame : "";
  const std::size_t start = frameBytes_.size();
  writer_.Update(RenderFrame(frame, writer_.mode()), frameBytes_);
  if (frameBytes_.size() == start) return true;
  if (synchronized_) frameBytes_ += kEndFrame;
  SendFrame(frameBytes_);
  return true;
}

bool TerminalFace::ShownIsCurrent(const pc::Machine& machine) const {
  pc::Frame frame = machine.Snapshot();
  frame.number = *shownFrame_;
  return RenderFrame(frame, writer_.mode()) == writer_.shown();
}

void TerminalFace::Wait(pc::Machine& machine, std::optional<Nanoseconds> longest) {
  if (decoder_.Pending()) {
    const Nanoseconds now = SteadyNow();
    const Nanoseconds left = lastByte_ + kEscapeWait > now ? lastByte_ + kEscapeWait - now : 0;
    longest = std::min(longest.value_or(left), left);
  }
  // Input is left in the terminal while the BIOS buffer has no room for it.
  const bool reading = !inputGone_ && typedAhead_.empty() && machine.KeyBufferRoom() > 0;
  std::array<pollfd, 2> fds{{{reading ? in_ : -1, POLLIN, 0}, {SignalDescriptor(), POLLIN, 0}}};
  timespec timeout{};
  if (longest) {
    timeout.tv_sec = static_cast<time_t>(*longest / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(*longest % 1'000'000'000);
  }
  const int ready = ppoll(fds.data(), fds.size(), longest ? &timeout : nullptr, nullptr);
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) HandleSignalNotes();
  if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
      (fds[0].revents & POLLIN) == 0) {
    inputGone_ = true;
  }
  TakeInput(machine);
}

void TerminalFace::TakeInput(pc::Machine& machine) {
  Deliver(machine);
  while (!inputGone_ && typedAhead_.empty() && machine.KeyBufferRoom() > 0 && Readable(in_)) {
    // No more bytes than keys the buffer can take: a flood waits in the
    // terminal's own buffer.
    std::array<std::uint8_t, pc::Machine::kKeyBufferSize> bytes{};
    const ssize_t n = read(in_, bytes.data(), machine.KeyBufferRoom());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      inputGone_ = true;
      break;
    }
    lastByte_ = SteadyNow();
    decoder_.Feed({bytes.data(), static_cast<std::size_t>(n)}, decoded_);
    Take(decoded_, machine);
  }
  if (decoder_.Pending() && SteadyNow() >= lastByte_ + kEscapeWait && typedAhead_.empty() &&
      machine.KeyBufferRoom() > 0 && !Readable(in_)) {
    decoder_.Expire(decoded_);
    Take(decoded_, machine);
  }
}

void TerminalFace::Take(const std::vector<Input>& inputs, pc::Machine& machine) {
  for (const Input& input : inputs) {
    switch (input.kind) {
      case Input::Kind::Key:
        typedAhead_.push_back(input);
        break;
      case Input::Kind::CtrlBreak:
        // Keys still waiting to be typed go with the program.
        typedAhead_.clear();
        ctrlBreak_ = true;
        machine.PressCtrlBreak();
        break;
      case Input::Kind::SynchronizedOutput:
        synchronized_ = true;
        break;
    }
  }
  decoded_.clear();
  Deliver(machine);
}

void TerminalFace::Deliver(pc::Machine& machine) {
  while (!typedAhead_.empty() &&
         machine.TypeKey(typedAhead_.front().character, typedAhead_.front().scanCode)) {
    typedAhead_.pop_front();
  }
}

void TerminalFace::HandleSignalNotes() {
  const SignalNotes notes = TakeSignalNotes();
  if (notes.continued) TakeTerminal(in_, out_);
  if (notes.continued || notes.resized) PlaceScreen();
}

// Places the screen in the terminal as it now is, or asks for a larger one.
void TerminalFace::PlaceScreen() {
  const TerminalSize size = QuerySize(out_).value_or(TerminalSize{pc::kColumns, pc::kRows});
  fits_ = FitsScreen(size);
  shownFrame_.reset();
  if (fits_) {
    const TerminalSize origin = ScreenOrigin(size);
    writer_.Reset(origin.columns, origin.rows);
  } else {
    writer_.Reset(0, 0);
    Send(SizeNotice(size));
  }
}

// The program does not go on while it cannot be seen whole; Ctrl-C still
// ends it.
void TerminalFace::HoldWhileTooSmall(pc::Machine& machine) {
  while (!fits_ && !ctrlBreak_) Wait(machine, std::nullopt);
}

void TerminalFace::Send(const std::string& bytes) const {
  const StopHeldBack whole;
  WriteWhole(out_, bytes);
}

void TerminalFace::SendFrame(const std::string& bytes) const {
  const StopHeldBack whole;
  if (!TerminalGivenBack()) WriteWhole(out_, bytes);
}

}  // namespace terminal
