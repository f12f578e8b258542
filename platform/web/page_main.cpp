// The program in a web page: the machine with the page's face, its reports
// in the page's file system, and the calls the page's script makes.

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/run.h"
#include "platform/pc/typed_text.h"
#include "platform/web/frame_record.h"
#include "platform/web/keyboard_event.h"
#include "platform/web/paste.h"
#include "platform/web/screen_text.h"
#include "platform/web/web_face.h"
#include "shell/program.h"

// The page learns that the program has ended, and with what status.
EM_JS(void, web_ended, (int status, int ctrlBreak), { Module.page.ended(status, ctrlBreak); });

namespace {

// The folder the page offers the reports written in.
constexpr const char* kReports = "/reports";

web::WebFace* face = nullptr;
web::Paste paste;
std::vector<std::uint8_t> record;
std::string screenText;
web::TextWatch textWatch;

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

// Text an input method composed on the screen.
EMSCRIPTEN_KEEPALIVE void web_composed(const char* text) {
  if (face == nullptr) return;
  for (const pc::Key key : pc::TypedText(text)) face->Queue(key);
}

// Text pasted on the screen, typed a key at a time by web_paste_next.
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

}  // extern "C"

int main() {
  // The page's file system starts with every permission masked off, so a
  // report would be written unreadable, for the page too.
  umask(022);
  mkdir(kReports, 0777);
  pc::Machine machine(pc::Adapter::Vga, kReports);
  // The face outlives the run: the page still reads the last frame from it
  // (web_presented, web_screen_text) once the program has ended.
  static web::WebFace webFace;
  face = &webFace;
  const pc::RunEnd end = pc::Run(machine, webFace, RunProgram);
  webFace.ShowLast(pc::ScreenLeft(end));
  const int status = end.status.value_or(0);
  web_ended(status, end.brokenIn ? 1 : 0);
  return status;
}
