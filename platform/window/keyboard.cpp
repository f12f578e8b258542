/*
 * Translates an SDL key press into a key for the PC's keyboard buffer, a break or a fullscreen
 * toggle. TranslateKeyDown tries the keys with a fixed meaning first, then the extended keys, then
 * the number pad, whose meaning hangs on Num Lock and Shift. Whatever is left gives an empty
 * KeyPress, so that a character is not delivered both here and through text input.
 */
#include "platform/window/keyboard.h"

#include <optional>

#include "platform/pc/keyboard.h"
#include "platform/pc/scan_codes.h"

namespace window {

namespace {

namespace scan = pc::scan_code;

KeyPress Typed(std::uint8_t character) {
  return {KeyPress::Kind::Key, pc::TypedKey(character)};
}

KeyPress Extended(std::uint8_t scanCode) {
  return {KeyPress::Kind::Key, pc::ExtendedKey(scanCode)};
}

// The grey extended keys and the function keys.
std::optional<std::uint8_t> ExtendedScanCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_UP:
      return scan::kUp;
    case SDLK_DOWN:
      return scan::kDown;
    case SDLK_LEFT:
      return scan::kLeft;
    case SDLK_RIGHT:
      return scan::kRight;
    case SDLK_INSERT:
      return scan::kInsert;
    case SDLK_DELETE:
      return scan::kDelete;
    case SDLK_HOME:
      return scan::kHome;
    case SDLK_END:
      return scan::kEnd;
    case SDLK_PAGEUP:
      return scan::kPageUp;
    case SDLK_PAGEDOWN:
      return scan::kPageDown;
    default:
      break;
  }
  // SDL numbers F1 to F12 without a gap, so the difference plus one is the key's number: SDLK_F10
  // gives 10.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return scan::FunctionKey(sym - SDLK_F1 + 1);
  return std::nullopt;
}

// The number pad keys that double as extended keys.
std::optional<std::uint8_t> PadScanCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8:
      return scan::kUp;
    case SDLK_KP_2:
      return scan::kDown;
    case SDLK_KP_4:
      return scan::kLeft;
    case SDLK_KP_6:
      return scan::kRight;
    case SDLK_KP_0:
      return scan::kInsert;
    case SDLK_KP_PERIOD:
      return scan::kDelete;
    case SDLK_KP_7:
      return scan::kHome;
    case SDLK_KP_1:
      return scan::kEnd;
    case SDLK_KP_9:
      return scan::kPageUp;
    case SDLK_KP_3:
      return scan::kPageDown;
    default:
      return std::nullopt;
  }
}

// One modifier is chosen when several are held, and the order of the tests decides which:
// Ctrl+Alt+Left counts as Alt+Left.
scan::Modifier ModifierOf(Uint16 mod) {
  if (mod & KMOD_ALT) return scan::Modifier::Alt;
  if (mod & KMOD_CTRL) return scan::Modifier::Ctrl;
  if (mod & KMOD_SHIFT) return scan::Modifier::Shift;
  return scan::Modifier::None;
}

}  // namespace

KeyPress TranslateKeyDown(const SDL_Keysym& key) {
  const scan::Modifier modifier = ModifierOf(key.mod);
  // Taken from the mask and not from `modifier`, which says Alt when both are held; Ctrl+Alt+C
  // still breaks in.
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (modifier == scan::Modifier::Alt) return {KeyPress::Kind::ToggleFullscreen, {}};
      return Typed(13);
    case SDLK_ESCAPE:
      return Typed(27);
    case SDLK_BACKSPACE:
      return Typed(8);
    case SDLK_TAB:
      // Only a plain Tab is the character 9; with a modifier it becomes an extended key.
      if (modifier == scan::Modifier::None) return Typed(9);
      return Extended(scan::WithModifier(scan::kTab, modifier));
    case SDLK_c:
    case SDLK_PAUSE:
      if (ctrl) return {KeyPress::Kind::CtrlBreak, {}};
      return {};
    default:
      break;
  }
  if (const auto plain = ExtendedScanCode(key.sym)) {
    return Extended(scan::WithModifier(*plain, modifier));
  }
  // Shift turns Num Lock over for the pad, as on the PC; where the pad
  // gives digits, they come through text input.
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  // The pad moves the cursor when Num Lock and Shift are both off or both on. With just one of
  // them it gives digits, and the press falls through to the empty result.
  if (const auto plain = PadScanCode(key.sym); plain && numLock == shift) {
    // Shift has done its work in choosing the cursor key, so it is not applied again; Ctrl or Alt
    // still changes the code.
    const scan::Modifier held = modifier == scan::Modifier::Shift ? scan::Modifier::None : modifier;
    return Extended(scan::WithModifier(*plain, held));
  }
  return {};
}

}  // namespace window
