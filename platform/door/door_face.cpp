#include "platform/door/door_face.h"

#include <poll.h>

#include <algorithm>
#include <array>

#include "platform/door/door_status.h"
#include "platform/door/hang_up.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "platform/terminal/terminal_screen.h"

namespace door {

namespace {

using pc::timing::Nanoseconds;
using realtime::SteadyNow;
using terminal::Input;

constexpr Nanoseconds kMillisecond = 1'000'000;
// A BBS client sends a key's sequence in one piece, but over a network the
// pieces of one sequence may come further apart than in a terminal.
constexpr Nanoseconds kEscapeWait = 100 * kMillisecond;
// Bytes that make no keys (a flood of NULs, telnet commands) are read this
// many times at most before the door looks at its line and its time again.
constexpr int kMostReads = 16;

constexpr terminal::ColourMode kColours = terminal::ColourMode::Colours16;

// Autowrap off, so that the last cell of the last row is written without
// scrolling the client's screen; the cursor hidden, as the writer expects
// of a screen it is to repaint.
constexpr char kTakeScreen[] = "\x1b[?7l\x1b[?25l";
constexpr char kTimeUpText[] = "\x1b[0m\x1b[2J\x1b[HYour time on the board is up.\r\n";

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace

DoorFace::DoorFace(CallerLine& line, std::optional<Nanoseconds> timeAllowed)
    : Pump(kMostLag),
      line_(line),
      writer_(kColours, {terminal::Charset::Cp437, true}),
      decoder_(terminal::Charset::Cp437, terminal::Sender::BbsClient) {
  if (timeAllowed) deadline_ = SteadyNow() + *timeAllowed;
  line_.Send(kTakeScreen);
  writer_.Reset(0, 0);
}

void DoorFace::Leave(const pc::Machine& machine, int status) {
  if (line_.gone() || status == kCarrierLost) return;
  if (status == kTimeUp) {
    line_.Send(kTimeUpText);
    return;
  }
  const pc::Frame last = machine.Snapshot();
  Present(last);
  line_.Send("\x1b[0m\x1b[?7h\x1b[" + std::to_string(last.cursorRow + 1) + "H\x1b[?25h");
}

void DoorFace::Present(const pc::Frame& frame) {
  frameBytes_.clear();
  writer_.Update(terminal::RenderFrame(frame, kColours), frameBytes_);
  if (!frameBytes_.empty()) line_.Send(frameBytes_);
}

void DoorFace::Wait(std::optional<Nanoseconds> longest) {
  EndIfOver();
  const Nanoseconds now = SteadyNow();
  if (decoder_.Pending()) {
    const Nanoseconds left = lastByte_ + kEscapeWait > now ? lastByte_ + kEscapeWait - now : 0;
    longest = std::min(longest.value_or(left), left);
  }
  if (deadline_) {
    const Nanoseconds left = *deadline_ > now ? *deadline_ - now : 0;
    longest = std::min(longest.value_or(left), left);
  }
  // Input is left on the line while the pump has no room for it.
  std::array<pollfd, 2> fds{
      {{KeyRoom() > 0 ? line_.in() : -1, POLLIN, 0}, {HangUpDescriptor(), POLLIN, 0}}};
  timespec timeout{};
  if (longest) {
    timeout.tv_sec = static_cast<time_t>(*longest / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(*longest % 1'000'000'000);
  }
  ppoll(fds.data(), fds.size(), longest ? &timeout : nullptr, nullptr);
  TakeInput();
  EndIfOver();
}

void DoorFace::TakeInput() {
  for (int reads = 0; reads < kMostReads && !line_.gone() && KeyRoom() > 0 && Readable(line_.in());
       ++reads) {
    // No more bytes than keys the pump takes: a flood waits on the line.
    received_.clear();
    line_.Read(received_, KeyRoom());
    if (received_.empty()) continue;
    lastByte_ = SteadyNow();
    decoder_.Feed({reinterpret_cast<const std::uint8_t*>(received_.data()), received_.size()},
                  decoded_);
    Take(decoded_);
  }
  if (decoder_.Pending() && SteadyNow() >= lastByte_ + kEscapeWait && KeyRoom() > 0 &&
      !Readable(line_.in())) {
    decoder_.Expire(decoded_);
    Take(decoded_);
  }
}

void DoorFace::Take(const std::vector<Input>& inputs) {
  for (const Input& input : inputs) {
    if (input.kind == Input::Kind::Key) Type(pc::Key{input.character, input.scanCode});
    if (input.kind == Input::Kind::CtrlBreak) BreakIn();
  }
  decoded_.clear();
}

void DoorFace::EndIfOver() const {
  if (line_.gone() || HungUp()) throw pc::ProcessEnded{kCarrierLost};
  if (deadline_ && SteadyNow() >= *deadline_) throw pc::ProcessEnded{kTimeUp};
}

}  // namespace door
