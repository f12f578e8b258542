// The program in a web page: the machine with the page's face, its reports
// in the page's file system, and the calls the page's script makes.

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/video.h"
#include "divisions/application_record.h"
#include "divisions/divisions.h"
#include "entry/field.h"
#include "output/report_writer.h"
#include "platform/pc/machine.h"
#include "platform/pc/run.h"
#include "platform/plain/answer.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "platform/web/frame_record.h"
#include "platform/web/keyboard_event.h"
#include "platform/web/paste.h"
#include "platform/web/screen_text.h"
#include "platform/web/web_face.h"
#include "shell/program.h"

// Whether the browser is asked for as little motion as it can.
EM_JS(int, web_reduced_motion, (),
      { return matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0; });

// Whether the page is the plain form (index.html?plain): no screen, and
// the program not run.
EM_JS(int, web_plain_form, (),
      { return new URLSearchParams(location.search).has('plain') ? 1 : 0; });

// The page learns that the program has ended, and with what status.
EM_JS(void, web_ended, (int status, int ctrlBreak), { Module.page.ended(status, ctrlBreak); });

namespace {

// The folder the page offers the reports written in.
constexpr const char* kReports = "/reports";

web::WebFace* face = nullptr;
const pc::Machine* running = nullptr;  // the program's machine, while it runs
web::Paste paste;
std::vector<std::uint8_t> record;
std::string screenText;
web::TextWatch textWatch;
std::string answerText;  // what a call below hands back, until the next

const DivisionDescription* DivisionAt(int index) {
  const auto divisions = Divisions();
  return index >= 0 && static_cast<std::size_t>(index) < divisions.size()
             ? &divisions[static_cast<std::size_t>(index)]
             : nullptr;
}

std::vector<Question> QuestionsAt(int index) {
  const DivisionDescription* division = DivisionAt(index);
  return division != nullptr ? QuestionsOf(division->number) : std::vector<Question>{};
}

}  // namespace

// Modifier bits of web_key, as the page's script sends them.
enum : int { kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8 };

extern "C" {

// A key pressed on the screen: whether the browser's own action is kept from it.
EMSCRIPTEN_KEEPALIVE int web_key(const char* key, const char* code, int modifiers) {
  const web::KeyAction action =
      web::TranslateKeyboardEvent({key, code, (modifiers & kShift) != 0, (modifiers & kCtrl) != 0,
                                   (modifiers & kAlt) != 0, (modifiers & kAltGraph) != 0});
  if (face != nullptr && action.kind == web::KeyAction::Kind::Key) face->Queue(action.key);
  if (face != nullptr && action.kind == web::KeyAction::Kind::CtrlBreak) {
    paste.End();
    face->QueueCtrlBreak();
  }
  return action.TakenFromBrowser() ? 1 : 0;
}

// Text pasted, composed by an input method, dictated or dropped on the
// screen, typed a key at a time by web_paste_next.
EMSCRIPTEN_KEEPALIVE void web_paste(const char* text) {
  paste.Add(text);
}
// At each of the program's waits: the paste's next key, once the program
// has read the one before; whether one was typed.
EMSCRIPTEN_KEEPALIVE int web_paste_next() {
  if (face == nullptr) return 0;
  const auto key = paste.Next(face->KeysPending());
  if (key) face->Queue(*key);
  return key ? 1 : 0;
}
// How many keys of the paste are still to be typed.
EMSCRIPTEN_KEEPALIVE int web_paste_left() {
  return static_cast<int>(paste.Left());
}

// The plain form, made from the one description of the divisions: each
// division (0-5, in menu order) and its questions in form order, each with
// the form's label (UTF-8; empty on a line that goes on with the one
// before) and its room.
EMSCRIPTEN_KEEPALIVE int web_division_count() {
  return static_cast<int>(Divisions().size());
}
EMSCRIPTEN_KEEPALIVE const char* web_division_name(int index) {
  const DivisionDescription* division = DivisionAt(index);
  answerText = division != nullptr ? std::string(division->name) : "";
  return answerText.c_str();
}
EMSCRIPTEN_KEEPALIVE int web_question_count(int index) {
  return static_cast<int>(QuestionsAt(index).size());
}
EMSCRIPTEN_KEEPALIVE const char* web_question_label(int index, int question) {
  const std::vector<Question> questions = QuestionsAt(index);
  answerText.clear();
  if (question >= 0 && static_cast<std::size_t>(question) < questions.size()) {
    for (const char c : questions[static_cast<std::size_t>(question)].formLabel) {
      text::AppendUtf8(text::Cp437ToUnicode(static_cast<std::uint8_t>(c)), answerText);
    }
  }
  return answerText.c_str();
}
// The heading of the part of the form (the report's block) the question is in.
EMSCRIPTEN_KEEPALIVE const char* web_question_heading(int index, int question) {
  const DivisionDescription* division = DivisionAt(index);
  answerText.clear();
  int first = 0;
  for (const Block* block :
       division != nullptr ? division->blocks : std::span<const Block* const>{}) {
    const int size = static_cast<int>(block->questions.size());
    if (question >= first && question < first + size) {
      answerText = std::string(block->heading);
      break;
    }
    first += size;
  }
  return answerText.c_str();
}
EMSCRIPTEN_KEEPALIVE int web_question_room(int index, int question) {
  const std::vector<Question> questions = QuestionsAt(index);
  return question >= 0 && static_cast<std::size_t>(question) < questions.size()
             ? questions[static_cast<std::size_t>(question)].width
             : 0;
}
// Whether the line editor takes the character `c` (a code point).
EMSCRIPTEN_KEEPALIVE int web_field_takes(int c) {
  const auto code = text::UnicodeToCp437(static_cast<char32_t>(c));
  return code && DefaultFieldCharset()[*code] ? 1 : 0;
}
// Files the plain form's answers (UTF-8, one a question in form order,
// each ended by a line feed) as the division's report, written by the
// program's own writer into the reports folder, where the page offers it
// as it offers the program's: 0, or the status the writer ended with.
EMSCRIPTEN_KEEPALIVE int web_file_plain(int index, const char* answers) {
  const DivisionDescription* division = DivisionAt(index);
  if (division == nullptr) return 2;
  ApplicationRecord filed;
  filed.Division = division->number;
  std::string_view rest(answers);
  for (const Question& question : QuestionsOf(division->number)) {
    const std::size_t end = rest.find('\n');
    const std::string_view typed = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    StoreInSlot(filed, question.slot, plain::TakeAnswer(typed, question.width).text);
  }
  pc::Machine machine(pc::Adapter::Vga, kReports);
  pc::Machine* const before = pc::InstallMachine(&machine);
  int status = 0;
  try {
    WriteApplicationFile(filed);
  } catch (const pc::ProcessEnded& ended) {
    status = ended.status;
  }
  pc::InstallMachine(before);
  answerText.clear();
  for (const char c : filed.FileName.Text()) {
    text::AppendUtf8(text::Cp437ToUnicode(static_cast<std::uint8_t>(c)), answerText);
  }
  return status;
}
// The name of the report web_file_plain wrote last.
EMSCRIPTEN_KEEPALIVE const char* web_filed_name() {
  return answerText.c_str();
}

// Whether keys typed wait to be read by the program.
EMSCRIPTEN_KEEPALIVE int web_keys_pending() {
  return face != nullptr && face->KeysPending() ? 1 : 0;
}

// The frame the canvas shows, as a frame record (its length from
// web_presented_length), so that a test can draw it again.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_presented() {
  record = face != nullptr && face->Presented() ? web::RecordFrame(*face->Presented())
                                                : std::vector<std::uint8_t>{};
  return record.data();
}
EMSCRIPTEN_KEEPALIVE int web_presented_length() {
  return static_cast<int>(record.size());
}

// The text of the frame the canvas shows, as UTF-8 (ScreenText), when it
// or the cursor changed since the last call, else null; and where the
// cursor is (CursorCell). For the page's text mirror.
EMSCRIPTEN_KEEPALIVE const char* web_screen_text() {
  if (face == nullptr || !face->Presented() || !textWatch.Changed(*face->Presented())) {
    return nullptr;
  }
  screenText = web::ScreenText(*face->Presented());
  return screenText.c_str();
}
EMSCRIPTEN_KEEPALIVE int web_cursor() {
  return face != nullptr && face->Presented() ? web::CursorCell(*face->Presented()) : -1;
}
// The row of the cursor, shown or hidden, in the frame the canvas shows
// (-1 before the first): where the program draws, as the menu draws its
// highlighted entry.
EMSCRIPTEN_KEEPALIVE int web_cursor_row() {
  return face != nullptr && face->Presented() ? face->Presented()->cursorRow : -1;
}
// How many times the program has waited for a key (Machine::KeyWaits),
// and whether it waits for one now (Machine::AwaitingKey).
EMSCRIPTEN_KEEPALIVE double web_key_waits() {
  return running != nullptr ? static_cast<double>(running->KeyWaits()) : 0;
}
EMSCRIPTEN_KEEPALIVE int web_awaiting_key() {
  return running != nullptr && running->AwaitingKey() ? 1 : 0;
}

}  // extern "C"

int main() {
  // The page's file system starts with every permission masked off, so a
  // report would be written unreadable, for the page too.
  umask(022);
  mkdir(kReports, 0777);
  // The plain form files its reports itself, through the exports above.
  if (web_plain_form() != 0) return 0;
  // No fades and no shimmer for whoever has asked the browser for no motion.
  StillScreens = web_reduced_motion() != 0;
  pc::Machine machine(pc::Adapter::Vga, kReports);
  running = &machine;
  // The face outlives the run: the page still reads the last frame from it
  // (web_presented, web_screen_text) once the program has ended.
  static web::WebFace webFace;
  face = &webFace;
  webFace.HoldBlinkOn(StillScreens);
  const pc::RunEnd end = pc::Run(machine, webFace, RunProgram);
  running = nullptr;
  webFace.ShowLast(pc::ScreenLeft(end));
  const int status = end.status.value_or(0);
  web_ended(status, end.brokenIn ? 1 : 0);
  return status;
}
