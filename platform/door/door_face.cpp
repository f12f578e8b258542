#include "platform/door/door_face.h"

#include <algorithm>

#include "platform/door/caller_charset.h"
#include "platform/door/door_status.h"
#include "platform/door/hang_up.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"
#include "platform/terminal/terminal_screen.h"

namespace door {

namespace {

using pc::timing::Nanoseconds;
using realtime::Arrival;
using realtime::SteadyNow;
using terminal::Charset;

constexpr terminal::ColourMode kColours = terminal::ColourMode::Colours16;
constexpr Nanoseconds kSecond = 1'000'000'000;
// A telnet client names its terminal in the round trip after the
// connection; one that has not within this is taken to have none.
constexpr Nanoseconds kTerminalTypeWait = kSecond;
// The most a departing caller who does not read is waited for.
constexpr Nanoseconds kLeaveWait = kSecond;

// Autowrap off, so that the last cell of the last row is written without
// scrolling the client's screen; the cursor hidden, as the writer expects
// of a screen it is to repaint.
constexpr char kTakeScreen[] = "\x1b[?7l\x1b[?25l";
// The client's colours, autowrap and cursor as it had them.
constexpr char kGiveScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h";
constexpr char kTimeUpText[] = "\x1b[0m\x1b[2J\x1b[HYour time on the board is up.\r\n";
constexpr char kIdleText[] = "\x1b[0m\x1b[2J\x1b[HYou have been idle too long.\r\n";

// The warning on the bottom row, bright white on red, centred: `left` is
// how long the caller has.
void PutWarning(Nanoseconds left, terminal::TerminalScreen& screen) {
  const Nanoseconds seconds = (left + kSecond - 1) / kSecond;
  const std::string text = " Still there? Press a key within " +
                           (seconds >= 60  ? std::string("a minute")
                            : seconds == 1 ? std::string("a second")
                                           : std::to_string(seconds) + " seconds") +
                           ", or the door closes. ";
  const int row = pc::kRows - 1;
  const int first = (pc::kColumns - static_cast<int>(text.size())) / 2;
  for (int column = 0; column < pc::kColumns; ++column) {
    terminal::TerminalCell& cell =
        screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
    const int at = column - first;
    const bool inText = at >= 0 && at < static_cast<int>(text.size());
    cell = {static_cast<std::uint8_t>(inText ? text[static_cast<std::size_t>(at)] : ' '), 15, 1};
    if (cell.code == ' ') cell.foreground = terminal::kAnyColour;
  }
}

}  // namespace

DoorFace::DoorFace(CallerLine& line, const CallerLimits& limits,
                   std::optional<terminal::Charset> charset, Arrived arrived)
    : Pump(kMostLag),
      line_(line),
      idle_(limits.idle),
      lastKey_(SteadyNow()),
      warning_(limits.idle ? std::min(kIdleWarning, *limits.idle / 2) : 0),
      settleBy_(SteadyNow() + kTerminalTypeWait),
      arrived_(std::move(arrived)),
      stream_(line, terminal::KeyDecoder(Charset::Cp437, terminal::Sender::BbsClient),
              terminal::ScreenWriter(kColours, {Charset::Cp437, true})) {
  if (limits.time) deadline_ = SteadyNow() + *limits.time;
  line_.Send(kTakeScreen);
  stream_.writer().Reset(0, 0);
  const Telnet* telnet = line_.telnet();
  if (charset || telnet == nullptr || !telnet->negotiates()) {
    Settle(CallerCharset(charset, std::nullopt), "");
  }
}

void DoorFace::Settle(Charset charset, const std::string& terminalType) {
  // Keys may have begun in the bytes that named the charset.
  stream_.decoder().SetCharset(charset);
  stream_.writer() = terminal::ScreenWriter(kColours, {charset, true});
  stream_.writer().Reset(0, 0);
  settled_ = true;
  if (arrived_) arrived_(charset, terminalType);
}

void DoorFace::SettleCharset(bool waited) {
  if (settled_) return;
  const Telnet& telnet = *line_.telnet();
  if (telnet.terminalType().empty() && !telnet.terminalTypeRefused() && !waited) return;
  Settle(CallerCharset(std::nullopt, telnet.terminalType().empty()
                                         ? std::nullopt
                                         : std::optional<std::string_view>(telnet.terminalType())),
         telnet.terminalType());
}

void DoorFace::Leave(const pc::RunEnd& end) {
  const int status = end.status.value_or(0);
  if (line_.gone() || HungUp() || status == kCarrierLost) return;
  if (status == kTimeUp || status == kIdle) {
    line_.Send(status == kTimeUp ? kTimeUpText : kIdleText);
  } else {
    const pc::Frame last = pc::ScreenLeft(end);
    // Whatever is still on its way goes first; the last screen after it.
    line_.Drain(SteadyNow() + kLeaveWait);
    warned_ = false;
    Present(last);
    line_.Send("\x1b[" + std::to_string(last.cursorRow + 1) + "H");
  }
  line_.Send(kGiveScreen);
  line_.Drain(SteadyNow() + kLeaveWait);
}

void DoorFace::Present(const pc::Frame& frame) {
  if (line_.pending() > 0) {
    // The client has not taken the last frame yet: the screen as it is
    // then goes instead, from what the writer has sent so far.
    frameOwed_ = true;
    return;
  }
  terminal::TerminalScreen screen = terminal::RenderFrame(frame, kColours);
  if (warned_) PutWarning(warning_, screen);
  frameBytes_.clear();
  stream_.writer().Update(screen, frameBytes_);
  if (!frameBytes_.empty()) line_.Send(frameBytes_);
}

void DoorFace::Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
                    realtime::Arrivals& came) {
  EndIfOver();
  if (const auto next = NextLimit()) {
    const Nanoseconds now = SteadyNow();
    const Nanoseconds left = *next > now ? *next - now : 0;
    longest = std::min(longest.value_or(left), left);
  }
  stream_.Await(longest, keyRoom, HangUpDescriptor());
  const std::size_t before = came.size();
  stream_.Read(keyRoom, came, answers_);
  answers_.clear();
  if (came.size() > before) lastKey_ = SteadyNow();
  SettleCharset(SteadyNow() >= settleBy_);
  WatchIdle(came);
  if (frameOwed_ && line_.pending() == 0) {
    frameOwed_ = false;
    came.push_back({Arrival::Kind::ScreenLost});
  }
  EndIfOver();
}

void DoorFace::WatchIdle(realtime::Arrivals& came) {
  if (!idle_) return;
  const bool due = SteadyNow() >= lastKey_ + *idle_ - warning_;
  if (due != warned_) {
    // Shown, or taken away by the key that keeps the caller: the next
    // frame goes out whatever the program changed.
    warned_ = due;
    came.push_back({Arrival::Kind::ScreenLost});
  }
}

std::optional<Nanoseconds> DoorFace::NextLimit() const {
  std::optional<Nanoseconds> next = deadline_;
  const auto sooner = [&next](Nanoseconds at) { next = std::min(next.value_or(at), at); };
  if (!settled_) sooner(settleBy_);
  if (idle_) sooner(lastKey_ + *idle_ - (warned_ ? 0 : warning_));
  if (const auto since = line_.undrainedSince()) sooner(*since + kLongestUndrained);
  return next;
}

void DoorFace::EndIfOver() const {
  const Nanoseconds now = SteadyNow();
  if (line_.gone() || HungUp()) throw pc::ProcessEnded{kCarrierLost};
  if (const auto since = line_.undrainedSince(); since && now >= *since + kLongestUndrained) {
    throw pc::ProcessEnded{kCarrierLost};
  }
  if (deadline_ && now >= *deadline_) throw pc::ProcessEnded{kTimeUp};
  if (idle_ && now >= lastKey_ + *idle_) throw pc::ProcessEnded{kIdle};
}

}  // namespace door
