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
// How long a paste may fall silent before it is taken as over though its
// end never came: longer than a slow link pauses within one, short enough
// that the keys seem never to have stopped working.
constexpr Nanoseconds kPasteSilence = 500 * kMillisecond;

Nanoseconds ExpiryWait(const KeyDecoder& decoder) {
  return decoder.Pasting() ? kPasteSilence : kEscapeWait;
}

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

}  // namespace

TerminalFace::TerminalFace(const ColourChoice& colours, Charset charset, int in, int out)
    : Pump(kMostLag),
      in_(in),
      out_(out),
      colours_(colours),
      charset_(charset),
      writer_(colours.depth, {charset}),
      decoder_(charset) {
  TakeTerminal(in_, out_);
  InstallSignalHandlers();
  // The first frames go out in the colours of the environment while the
  // answers are on their way; palette mode repaints once they have come.
  std::string queries = kSynchronizedOutputQuery;
  if (colours_.palette != PaletteUse::Never && colours_.dialect == PaletteDialect::Xterm) {
    queries += PaletteQuery();
    awaitingFence_ = true;
  }
  Send(queries);
  if (colours_.palette == PaletteUse::Always) {
    UsePalette();
  } else {
    PlaceScreen();
  }
}

TerminalFace::~TerminalFace() {
  GiveBackTerminal();
}

void TerminalFace::Leave(const pc::Frame& last, const std::optional<std::string>& lastWords) {
  GiveBackTerminal();
  std::string text = PartingText(last, colours_.depth, BrokenIn(), charset_);
  if (lastWords) text += *lastWords + "\r\n";
  Send(text);
}

void TerminalFace::Present(const pc::Frame& frame) {
  frameBytes_ = synchronized_ ? kBeginFrame : "";
  const std::size_t start = frameBytes_.size();
  writer_.Update(RenderFrame(frame, writer_.mode()), frameBytes_);
  if (frameBytes_.size() == start) return;
  if (synchronized_) frameBytes_ += kEndFrame;
  SendFrame(frameBytes_);
}

void TerminalFace::Wait(std::optional<Nanoseconds> longest) {
  if (decoder_.Pending()) {
    const Nanoseconds now = SteadyNow();
    const Nanoseconds expiry = lastByte_ + ExpiryWait(decoder_);
    const Nanoseconds left = expiry > now ? expiry - now : 0;
    longest = std::min(longest.value_or(left), left);
  }
  // Input is left in the terminal while the pump has no room for it.
  const bool reading = !inputGone_ && KeyRoom() > 0;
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
  TakeInput();
}

void TerminalFace::TakeInput() {
  while (!inputGone_ && KeyRoom() > 0 && Readable(in_)) {
    // No more bytes than keys the buffer can take: a flood waits in the
    // terminal's own buffer.
    std::array<std::uint8_t, pc::Machine::kKeyBufferSize> bytes{};
    const ssize_t n = read(in_, bytes.data(), std::min(KeyRoom(), bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      inputGone_ = true;
      break;
    }
    lastByte_ = SteadyNow();
    decoder_.Feed({bytes.data(), static_cast<std::size_t>(n)}, decoded_);
    Take(decoded_);
  }
  if (decoder_.Pending() && SteadyNow() >= lastByte_ + ExpiryWait(decoder_) && KeyRoom() > 0 &&
      !Readable(in_)) {
    decoder_.Expire(decoded_);
    Take(decoded_);
  }
}

void TerminalFace::Take(const std::vector<Input>& inputs) {
  for (const Input& input : inputs) {
    switch (input.kind) {
      case Input::Kind::Key:
        Type(pc::Key{input.character, input.scanCode});
        break;
      case Input::Kind::CtrlBreak:
        BreakIn();
        break;
      case Input::Kind::SynchronizedOutput:
        synchronized_ = true;
        break;
      case Input::Kind::PaletteEntry:
      case Input::Kind::DefaultBackground:
      case Input::Kind::DeviceAttributes:
        TakePaletteAnswer(input);
        break;
    }
  }
  decoded_.clear();
}

void TerminalFace::TakePaletteAnswer(const Input& answer) {
  if (!awaitingFence_) return;
  if (answer.kind == Input::Kind::DeviceAttributes) {
    awaitingFence_ = false;
    if (colours_.palette == PaletteUse::Ask && paletteAnswered_) UsePalette();
    return;
  }
  if (answer.kind == Input::Kind::DefaultBackground) {
    found_.background = answer.colour;
  } else if (answer.paletteIndex < found_.palette.size()) {
    found_.palette[answer.paletteIndex] = answer.colour;
    paletteAnswered_ = true;
  }
  // Set from the start, the palette is given back as found once known.
  if (writer_.mode() == ColourMode::Palette) {
    SetGiveBackExtra(PaletteGiveBack(colours_.dialect, found_));
  }
}

// From now on every way out gives the palette back first.
void TerminalFace::UsePalette() {
  SetGiveBackExtra(PaletteGiveBack(colours_.dialect, found_));
  writer_ = ScreenWriter(ColourMode::Palette, {charset_, false, colours_.dialect});
  PlaceScreen();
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
  ScreenLost();
  if (fits_) {
    const TerminalSize origin = ScreenOrigin(size);
    writer_.Reset(origin.columns, origin.rows);
  } else {
    writer_.Reset(0, 0);
    Send(SizeNotice(size, writer_.mode(), colours_.dialect));
  }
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
