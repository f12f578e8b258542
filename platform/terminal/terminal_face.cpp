#include "platform/terminal/terminal_face.h"

#include <unistd.h>

#include <csignal>

#include "platform/host/noted_signals.h"
#include "platform/terminal/parting_text.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_screen.h"

namespace terminal {

namespace {

constexpr char kSynchronizedOutputQuery[] = "\x1b[?2026$p";
constexpr char kBeginFrame[] = "\x1b[?2026h";
constexpr char kEndFrame[] = "\x1b[?2026l";

}  // namespace

TerminalFace::TerminalFace(const ColourChoice& colours, Charset charset, int in, int out)
    : Pump(kMostLag),
      in_(in),
      out_(OpenOwnOutput(out)),
      ownOut_(out_ != out),
      colours_(colours),
      charset_(charset),
      line_(in, out_),
      stream_(line_, KeyDecoder(charset, Sender::Terminal, SuspendKey(in)),
              ScreenWriter(colours.depth, {charset})) {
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
  if (ownOut_) close(out_);
}

// Within one wait at most, whether the terminal reads or not.
void TerminalFace::Leave(const pc::RunEnd& end, const std::optional<std::string>& lastWords) {
  const Nanoseconds deadline = realtime::SteadyNow() + kMostWayOut;
  GiveBackTerminalBy(deadline);
  std::string text = PartingText(pc::ScreenLeft(end), colours_.depth, end.brokenIn, charset_);
  if (lastWords) text += *lastWords + "\r\n";
  const StopHeldBack whole;
  line_.Send(text);
  line_.Drain(deadline);
}

void TerminalFace::Present(const pc::Frame& frame) {
  frameBytes_ = synchronized_ ? kBeginFrame : "";
  const std::size_t start = frameBytes_.size();
  stream_.Update(frame, frameBytes_);
  if (frameBytes_.size() == start) return;
  if (synchronized_) frameBytes_ += kEndFrame;
  SendFrame(frameBytes_);
}

void TerminalFace::Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom,
                        realtime::Arrivals& came) {
  if (stream_.Await(longest, keyRoom, host::WakeDescriptor())) HandleSignalNotes();
  stream_.Read(keyRoom, came, answers_);
  for (const Input& answer : answers_) {
    if (answer.kind == Input::Kind::SynchronizedOutput) {
      synchronized_ = true;
    } else if (answer.kind == Input::Kind::Suspend) {
      // As the key stops any program in the terminal: the whole job, which
      // the handler gives the terminal back for and takes it again after.
      kill(0, SIGTSTP);
    } else {
      TakePaletteAnswer(answer);
    }
  }
  answers_.clear();
  if (screenLost_) came.push_back({realtime::Arrival::Kind::ScreenLost});
  screenLost_ = false;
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
  if (stream_.writer().mode() == ColourMode::Palette) {
    SetGiveBackExtra(PaletteGiveBack(colours_.dialect, found_));
  }
}

// From now on every way out gives the palette back first.
void TerminalFace::UsePalette() {
  SetGiveBackExtra(PaletteGiveBack(colours_.dialect, found_));
  stream_.writer() = ScreenWriter(ColourMode::Palette, {charset_, false, colours_.dialect});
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
  screenLost_ = true;
  if (fits_) {
    const TerminalSize origin = ScreenOrigin(size);
    stream_.writer().Reset(origin.columns, origin.rows);
  } else {
    stream_.writer().Reset(0, 0);
    Send(SizeNotice(size, stream_.writer().mode(), colours_.dialect));
  }
}

void TerminalFace::Send(const std::string& bytes) {
  const StopHeldBack whole;
  line_.Send(bytes);
  line_.Drain(std::nullopt);
}

void TerminalFace::SendFrame(const std::string& bytes) {
  const StopHeldBack whole;
  if (TerminalGivenBack()) return;
  line_.Send(bytes);
  line_.Drain(std::nullopt);
}

}  // namespace terminal
