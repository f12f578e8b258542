#include "platform/web/keyboard_event.h"

#include <optional>

#include "platform/pc/scan_codes.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace web {

namespace {

namespace scan = pc::scan_code;

KeyAction Typed(std::uint8_t character) {
  return {KeyAction::Kind::Key, pc::TypedKey(character)};
}

KeyAction Extended(std::uint8_t scanCode) {
  return {KeyAction::Kind::Key, pc::ExtendedKey(scanCode)};
}

// The keys that give no character on the PC but a 0 and the scan code.
std::optional<std::uint8_t> ExtendedScanCode(std::string_view name) {
  struct Named {
    std::string_view name;
    std::uint8_t scanCode;
  };
  static constexpr Named kKeys[] = {
      {"ArrowUp", scan::kUp},        {"ArrowDown", scan::kDown}, {"ArrowLeft", scan::kLeft},
      {"ArrowRight", scan::kRight},  {"Insert", scan::kInsert},  {"Delete", scan::kDelete},
      {"Home", scan::kHome},         {"End", scan::kEnd},        {"PageUp", scan::kPageUp},
      {"PageDown", scan::kPageDown},
  };
  for (const Named& key : kKeys) {
    if (key.name == name) return key.scanCode;
  }
  // F1 to F12.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    int n = name[1] - '0';
    if (name.size() == 3) {
      if (name[2] < '0' || name[2] > '9') return std::nullopt;
      n = n * 10 + (name[2] - '0');
    }
    if (n >= 1 && n <= 12) return scan::FunctionKey(n);
  }
  return std::nullopt;
}

scan::Modifier ModifierOf(const KeyboardEvent& event) {
  if (event.alt) return scan::Modifier::Alt;
  if (event.ctrl) return scan::Modifier::Ctrl;
  if (event.shift) return scan::Modifier::Shift;
  return scan::Modifier::None;
}

// The one character `key` is, when it is exactly one.
std::optional<char32_t> OneCharacter(std::string_view key) {
  const std::optional<char32_t> c = text::TakeUtf8(key);
  if (!c || !key.empty()) return std::nullopt;
  return c;
}

}  // namespace

KeyAction TranslateKeyboardEvent(const KeyboardEvent& event) {
  // With AltGr, Ctrl and Alt are the layout's, not the key's modifiers.
  KeyboardEvent held = event;
  if (event.altGraph) held.ctrl = held.alt = false;
  // Ctrl-C by its place on the keyboard too, so that it breaks in whatever
  // the layout puts there.
  const bool ctrlC = held.ctrl && (event.code == "KeyC" || event.key == "c" || event.key == "C");
  if (ctrlC || (held.ctrl && (event.key == "Pause" || event.key == "Cancel"))) {
    return {KeyAction::Kind::CtrlBreak, {}};
  }
  if (event.key == "Enter") return Typed(13);
  if (event.key == "Escape") return Typed(27);
  if (event.key == "Backspace") return Typed(8);
  const scan::Modifier modifier = ModifierOf(held);
  if (event.key == "Tab") {
    if (modifier == scan::Modifier::None) return Typed(9);
    return Extended(scan::WithModifier(scan::kTab, modifier));
  }
  if (const auto plain = ExtendedScanCode(event.key)) {
    return Extended(scan::WithModifier(*plain, modifier));
  }
  const std::optional<char32_t> c = OneCharacter(event.key);
  // Ctrl and Alt with a character are the browser's shortcuts.
  if (!c || held.ctrl || held.alt) return {};
  if (const auto code = text::UnicodeToCp437(*c)) return Typed(*code);
  return {KeyAction::Kind::Swallowed, {}};
}

}  // namespace web
