#include "platform/plain/plain_face.h"

#include <charconv>

#include "display/continue_prompt.h"
#include "menu/menu_layout.h"
#include "platform/pc/machine.h"
#include "platform/plain/answer.h"
#include "platform/plain/form_reading.h"
#include "platform/plain/screen_text.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "resources/tables.h"

namespace plain {

namespace {

std::string Utf8Of(std::string_view cp437) {
  std::string text;
  for (const char c : cp437)
    text::AppendUtf8(text::Cp437ToUnicode(static_cast<std::uint8_t>(c)), text);
  return text;
}

std::optional<int> MenuNumber(std::string_view typed) {
  while (typed.starts_with(' ')) typed.remove_prefix(1);
  while (typed.ends_with(' ')) typed.remove_suffix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
  if (error != std::errc() || end != typed.data() + typed.size()) return std::nullopt;
  if (number < 1 || number > kMenuEntries) return std::nullopt;
  return number;
}

}  // namespace

PlainFace::PlainFace(PlainLine& line, HostCharset charset)
    : line_(line), charset_(std::move(charset)) {
  Say("The kestrion Application System, as plain text\n");
  Say("Choose a division by its number, then answer each question and press Enter; "
      "Ctrl-C ends without writing anything.\n");
}

void PlainFace::Sync(pc::Machine& machine) {
  TakeCtrlBreak(machine);
  Deliver(machine);
  if (machine.LookingForKeys() && keys_.empty()) WaitingAtCheck(machine);
}

void PlainFace::AwaitInput(pc::Machine& machine) {
  TakeCtrlBreak(machine);
  Deliver(machine);
  if (machine.KeyBufferRoom() < pc::Machine::kKeyBufferSize || machine.BrokenIn()) return;
  AskField(machine);
}

void PlainFace::TakeCtrlBreak(pc::Machine& machine) {
  if (line_.Gone()) throw pc::ProcessEnded{kInputEnded};
  if (!line_.TakeCtrlBreak()) return;
  keys_.clear();
  machine.PressCtrlBreak();
}

void PlainFace::Deliver(pc::Machine& machine) {
  bool typed = false;
  while (!keys_.empty() && machine.TypeKey(keys_.front().character, keys_.front().scanCode)) {
    keys_.pop_front();
    typed = true;
  }
  if (typed) checkingSince_.reset();
}

void PlainFace::WaitingAtCheck(pc::Machine& machine) {
  if (machine.BrokenIn()) return;
  const pc::timing::Nanoseconds now = machine.Now();
  if (!checkingSince_) checkingSince_ = now;
  // The first check comes before anything shimmers: where the program
  // draws next tells where it waits.
  if (now == *checkingSince_) return;
  const pc::Frame frame = machine.Snapshot();
  const int row = frame.cursorRow + 1;
  // The menu's highlighted entry shimmers on its own row, the continue
  // prompt on its row.
  if (row >= kFirstEntryRow && row < kFirstEntryRow + kMenuEntries) {
    AskMenu(machine, row - kFirstEntryRow + 1);
  } else if (row == kContinuePromptRow) {
    AskToContinue(machine, frame, row);
  } else if (now - *checkingSince_ >= kLongestUnplaced) {
    AskToContinue(machine, frame, 0);
  }
}

void PlainFace::AskMenu(pc::Machine& machine, int selection) {
  Say("\n");
  for (int entry = 1; entry <= kMenuEntries; ++entry) {
    Say(std::to_string(entry) + " " + Spoken(Words(MenuLabels[static_cast<std::size_t>(entry)])) +
        "\n");
  }
  const std::string entries = std::to_string(kMenuEntries);
  std::optional<int> chosen;
  while (!chosen) {
    const std::optional<TypedLine> typed = Ask(machine, "Choose 1-" + entries + ": ");
    if (!typed) return;
    chosen = MenuNumber(typed->text);
    if (!chosen) Say("Type a number from 1 to " + entries + ".\n");
  }
  for (int down = (*chosen - selection + kMenuEntries) % kMenuEntries; down > 0; --down) {
    keys_.push_back({0, pc::scan_code::kDown});
  }
  keys_.push_back(pc::TypedKey('\r'));
  Deliver(machine);
}

void PlainFace::AskToContinue(pc::Machine& machine, const pc::Frame& frame, int promptRow) {
  Say("\n");
  for (int row = 1; row <= pc::kRows; ++row) {
    if (row == promptRow) continue;
    if (const std::string words = RowWords(frame, row); !words.empty()) Say(Spoken(words) + "\n");
  }
  if (!Ask(machine, "Press Enter to continue")) return;
  keys_.push_back(pc::TypedKey('\r'));
  Deliver(machine);
}

void PlainFace::AskField(pc::Machine& machine) {
  const pc::Frame frame = machine.Snapshot();
  const std::optional<ShownQuestion> shown = QuestionAtCursor(frame);
  // A field the face does not find on a form is still answered, its room
  // being the line editor's most.
  constexpr int kLongestField = 255;
  int room = kLongestField;
  std::string prompt = "(up to 255 characters) ";
  if (shown) {
    const Question& question = shown->question;
    room = question.width;
    const Question first = QuestionsOf(shown->division->number).front();
    if (first.column == question.column && first.row == question.row) {
      lastRow_ = 0;
      Say("\n");
    }
    // What the form says between the last question and this one: its
    // title, the headings of its parts.
    for (int row = lastRow_ + 1; row < question.row; ++row) {
      if (row == shown->labelRow) continue;
      if (const std::string words = RowWords(frame, row); !words.empty()) Say(Spoken(words) + "\n");
    }
    lastRow_ = question.row;
    const std::string roomText = "up to " + std::to_string(room) + " characters) ";
    prompt = shown->label.empty() ? "(continued, " + roomText : shown->label + " (" + roomText;
  }
  const std::optional<TypedLine> typed = Ask(machine, prompt);
  if (!typed) return;
  const Answer answer = TakeAnswer(typed->text, room);
  if (!answer.leftOut.empty())
    Say("Left out, as the form does not take them: " + answer.leftOut + "\n");
  if (answer.cut) {
    Say("Cut to " + std::to_string(room) + " characters: " + Utf8Of(answer.text) + "\n");
  }
  // Escape leaves the field as it was, as on the screen.
  if (typed->escaped) Say("Escape: the field is left as it was.\n");
  const std::vector<pc::Key> keys = KeysOf(answer.text, typed->escaped ? '\x1b' : '\r');
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  Deliver(machine);
}

std::optional<TypedLine> PlainFace::Ask(pc::Machine& machine, std::string_view prompt) {
  Say(prompt);
  std::string line;
  switch (line_.ReadLine(line)) {
    case PlainLine::Came::Line:
      break;
    case PlainLine::Came::CtrlBreak:
      keys_.clear();
      machine.PressCtrlBreak();
      return std::nullopt;
    case PlainLine::Came::Ended:
      Say("\n");
      throw pc::ProcessEnded{kInputEnded};
  }
  TypedLine typed = WithoutControls(charset_.ToUtf8(line));
  // A terminal has shown the line as it was typed; from a pipe or a file
  // it is shown here, so that what is read stays a whole transcript.
  if (!line_.InputIsTerminal()) Say(typed.text + "\n");
  if (typed.keysDropped) Say("Arrow keys do nothing here.\n");
  return typed;
}

void PlainFace::Leave(const pc::RunEnd& end, const std::optional<std::string>& lastWords) {
  if (end.status == kInputEnded && !end.brokenIn) return;
  if (end.brokenIn && line_.EchoesControl()) {
    // The terminal has shown the "^C" already.
    Say("\n");
  } else {
    // A Ctrl-Break may come in the middle of a prompt's line.
    if (end.brokenIn) Say("\n");
    const pc::Frame left = pc::ScreenLeft(end);
    for (int row = 1; row <= pc::kRows; ++row) {
      if (const std::string words = RowWords(left, row); !words.empty()) Say(Spoken(words) + "\n");
    }
  }
  if (lastWords) Say(*lastWords + "\n");
}

void PlainFace::Say(std::string_view utf8) {
  line_.Write(charset_.FromUtf8(utf8));
}

}  // namespace plain
