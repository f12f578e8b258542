// Any KeyboardEvent a browser might report (a modifiers byte, then the
// key's value and its code, NUL between): only keys a PC keyboard gives
// reach the machine, characters as their code page 437 codes with the
// scan code of their key, a break only with Ctrl held, and nothing the
// browser keeps is the PC's.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/pc_scan_codes.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "platform/web/keyboard_event.h"

namespace {

using web::KeyAction;

// The one character `text` is, when it is exactly one.
std::optional<char32_t> OneCharacter(std::string_view text) {
  const std::optional<char32_t> c = text::TakeUtf8(text);
  if (!c || !text.empty()) return std::nullopt;
  return c;
}

void Check(const web::KeyboardEvent& event) {
  const KeyAction action = web::TranslateKeyboardEvent(event);
  Require(action == web::TranslateKeyboardEvent(event), "the same event, the same action");
  Require(action.TakenFromBrowser() == (action.kind != KeyAction::Kind::Browsers),
          "the browser keeps only what is not the PC's");
  const bool ctrl = event.ctrl && !event.altGraph;
  switch (action.kind) {
    case KeyAction::Kind::Browsers:
    case KeyAction::Kind::Swallowed:
      Require(action.key == pc::Key{}, "no key when nothing is typed");
      break;
    case KeyAction::Kind::CtrlBreak:
      Require(ctrl, "a break only with Ctrl held");
      Require(action.key == pc::Key{}, "a break types no key");
      break;
    case KeyAction::Kind::Key:
      if (action.key.character == 0) {
        Require(IsExtendedScanCode(action.key.scanCode), "an extended key the BIOS knows");
        break;
      }
      Require(action.key == pc::TypedKey(action.key.character), "a character from its own key");
      if (const std::optional<char32_t> c = OneCharacter(event.key)) {
        // Code page 437 has characters among the control codes too (such as
        // the pilcrow and the section sign at 14h and 15h).
        Require(text::UnicodeToCp437(*c) == action.key.character,
                "the code page 437 code of the one character typed");
        Require(!ctrl && (!event.alt || event.altGraph), "no character with Ctrl or Alt");
      } else {
        Require(action.key.character < 0x20 && (event.key == "Enter" || event.key == "Escape" ||
                                                event.key == "Backspace" || event.key == "Tab"),
                "a control code from Enter, Escape, Backspace or Tab");
      }
      break;
  }
  // Shift never changes what a character types: the layout has applied it.
  if (OneCharacter(event.key) && action.kind == KeyAction::Kind::Key) {
    web::KeyboardEvent shifted = event;
    shifted.shift = !event.shift;
    Require(web::TranslateKeyboardEvent(shifted) == action, "Shift leaves a character as it is");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t modifiers = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\0');
  const std::string_view key = rest.substr(0, split);
  const std::string_view code = split == std::string_view::npos ? "" : rest.substr(split + 1);
  Check({key, code, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0,
         (modifiers & 8) != 0});
  return 0;
}
