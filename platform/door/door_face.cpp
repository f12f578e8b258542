#include "platform/door/door_face.h"

#include <algorithm>

#include "platform/door/door_status.h"
#include "platform/door/hang_up.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"

namespace door {

namespace {

using realtime::SteadyNow;

constexpr terminal::ColourMode kColours = terminal::ColourMode::Colours16;

// Autowrap off, so that the last cell of the last row is written without
// scrolling the client's screen; the cursor hidden, as the writer expects
// of a screen it is to repaint.
constexpr char kTakeScreen[] = "\x1b[?7l\x1b[?25l";
constexpr char kTimeUpText[] = "\x1b[0m\x1b[2J\x1b[HYour time on the board is up.\r\n";

}  // namespace

DoorFace::DoorFace(CallerLine& line, std::optional<Nanoseconds> timeAllowed)
    : Pump(kMostLag),
      line_(line),
      stream_(line, terminal::KeyDecoder(terminal::Charset::Cp437, terminal::Sender::BbsClient),
              terminal::ScreenWriter(kColours, {terminal::Charset::Cp437, true})) {
  if (timeAllowed) deadline_ = SteadyNow() + *timeAllowed;
  line_.Send(kTakeScreen);
  stream_.writer().Reset(0, 0);
}

void DoorFace::Leave(const pc::RunEnd& end) {
  const int status = end.status.value_or(0);
  if (line_.gone() || status == kCarrierLost) return;
  if (status == kTimeUp) {
    line_.Send(kTimeUpText);
    return;
  }
  const pc::Frame last = pc::ScreenLeft(end);
  Present(last);
  line_.Send("\x1b[0m\x1b[?7h\x1b[" + std::to_string(last.cursorRow + 1) + "H\x1b[?25h");
}

void DoorFace::Present(const pc::Frame& frame) {
  frameBytes_.clear();
  stream_.Update(frame, frameBytes_);
  if (!frameBytes_.empty()) line_.Send(frameBytes_);
}

void DoorFace::Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
                    realtime::Arrivals& came) {
  EndIfOver();
  if (deadline_) {
    const Nanoseconds now = SteadyNow();
    const Nanoseconds left = *deadline_ > now ? *deadline_ - now : 0;
    longest = std::min(longest.value_or(left), left);
  }
  stream_.Await(longest, keyRoom, HangUpDescriptor());
  stream_.Read(keyRoom, came, answers_);
  answers_.clear();
  EndIfOver();
}

void DoorFace::EndIfOver() const {
  if (line_.gone() || HungUp()) throw pc::ProcessEnded{kCarrierLost};
  if (deadline_ && SteadyNow() >= *deadline_) throw pc::ProcessEnded{kTimeUp};
}

}  // namespace door
