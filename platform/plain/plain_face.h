#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/face.h"
#include "platform/pc/frame.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/run.h"
#include "platform/pc/timing.h"
#include "platform/plain/answer.h"
#include "platform/plain/host_charset.h"
#include "platform/plain/plain_line.h"

namespace plain {

// The program as lines of text, for a screen reader, a terminal that cannot
// move its cursor, or a script: nothing is ever drawn again. When the
// program waits for a key, the face reads what it shows (text memory and
// cursor) to say what it asks, and types the answer read as the keys that
// give it. It keeps no clock: fades and pauses take no real time.
class PlainFace final : public pc::Face {
 public:
  // A hang-up, or input that ends before the program does, ends the run
  // with this status, as a caller's hang-up ends a door.
  static constexpr int kInputEnded = 3;

  PlainFace(PlainLine& line, HostCharset charset);

  void Sync(pc::Machine& machine) override;
  void AwaitInput(pc::Machine& machine) override;

  // What the program's `end` left on the screen (the credit, the "^C" of a
  // Ctrl-Break), then `lastWords` when there are any.
  void Leave(const pc::RunEnd& end, const std::optional<std::string>& lastWords);

 private:
  // A program that checks for keys and finds none is let go on for this
  // long to show where it waits; it is asked to continue if it does not.
  static constexpr pc::timing::Nanoseconds kLongestUnplaced = 1'000'000'000;

  void TakeCtrlBreak(pc::Machine& machine);
  void Deliver(pc::Machine& machine);
  // The program checks for keys again and again (the menu, the continue
  // prompt): asks once it shows which.
  void WaitingAtCheck(pc::Machine& machine);
  void AskMenu(pc::Machine& machine, int selection);
  void AskToContinue(pc::Machine& machine, const pc::Frame& frame, int promptRow);
  void AskField(pc::Machine& machine);
  // Says `prompt` and reads the answer; none after a Ctrl-Break.
  std::optional<TypedLine> Ask(pc::Machine& machine, std::string_view prompt);
  void Say(std::string_view utf8);

  PlainLine& line_;
  HostCharset charset_;
  std::deque<pc::Key> keys_;  // answered, not yet typed
  // Since when the program has been checking for keys, unanswered.
  std::optional<pc::timing::Nanoseconds> checkingSince_;
  int lastRow_ = 0;  // of the form's question asked last
};

}  // namespace plain
