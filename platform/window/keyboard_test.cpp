/*
 * Runs TranslateKeyDown over a table of key presses and compares each result with the character
 * and scan code expected. Pressed makes the SDL side of a case, and Key, kNothing, kBreak and
 * kFullscreen the expected side. No window or SDL start-up is needed, as the translation works on
 * the key structure alone.
 */
#include "platform/window/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace window {
namespace {

// Fields other than sym and mod stay zero; the translation reads only these two.
SDL_Keysym Pressed(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  return key;
}

struct KeyDownCase {
  std::string name;
  SDL_Keysym key;
  KeyPress expected;
};

// Takes both numbers as written in the table and not from pc::scan_code, so a wrong constant there
// fails a case instead of agreeing with itself.
KeyPress Key(std::uint8_t character, std::uint8_t scanCode) {
  return {KeyPress::Kind::Key, {character, scanCode}};
}
// The default KeyPress, of Kind::None: what a key gives when text input is to deliver it or when
// it means nothing.
const KeyPress kNothing{};
const KeyPress kBreak{KeyPress::Kind::CtrlBreak, {}};
const KeyPress kFullscreen{KeyPress::Kind::ToggleFullscreen, {}};

TEST(TranslateKeyDown, GivesThePcKeysOfKeysWithoutText) {
  // Character 0 marks an extended key, told apart by its scan code. The function keys are tried at
  // both sides of a break in the numbering: F1 is 59 and F10 is 68, but F11 is 133. The pad 8
  // cases go through all four states of Num Lock and Shift: neither or both give 72, one alone
  // gives nothing.
  const std::vector<KeyDownCase> cases = {
      {"enter", Pressed(SDLK_RETURN), Key(13, 28)},
      {"number pad enter", Pressed(SDLK_KP_ENTER), Key(13, 28)},
      {"escape", Pressed(SDLK_ESCAPE), Key(27, 1)},
      {"backspace", Pressed(SDLK_BACKSPACE), Key(8, 14)},
      {"tab", Pressed(SDLK_TAB), Key(9, 15)},
      {"shift tab", Pressed(SDLK_TAB, KMOD_LSHIFT), Key(0, 15)},
      {"up", Pressed(SDLK_UP), Key(0, 72)},
      {"down", Pressed(SDLK_DOWN), Key(0, 80)},
      {"left", Pressed(SDLK_LEFT), Key(0, 75)},
      {"right", Pressed(SDLK_RIGHT), Key(0, 77)},
      {"insert", Pressed(SDLK_INSERT), Key(0, 82)},
      {"delete", Pressed(SDLK_DELETE), Key(0, 83)},
      {"home", Pressed(SDLK_HOME), Key(0, 71)},
      {"end", Pressed(SDLK_END), Key(0, 79)},
      {"page up", Pressed(SDLK_PAGEUP), Key(0, 73)},
      {"page down", Pressed(SDLK_PAGEDOWN), Key(0, 81)},
      {"F1", Pressed(SDLK_F1), Key(0, 59)},
      {"F10", Pressed(SDLK_F10), Key(0, 68)},
      {"F11", Pressed(SDLK_F11), Key(0, 133)},
      {"F12", Pressed(SDLK_F12), Key(0, 134)},
      {"shift leaves an arrow as it is", Pressed(SDLK_UP, KMOD_RSHIFT), Key(0, 72)},
      {"ctrl up", Pressed(SDLK_UP, KMOD_LCTRL), Key(0, 141)},
      {"alt up", Pressed(SDLK_UP, KMOD_LALT), Key(0, 152)},
      {"alt wins over ctrl", Pressed(SDLK_LEFT, KMOD_LCTRL | KMOD_LALT), Key(0, 155)},
      {"ctrl delete", Pressed(SDLK_DELETE, KMOD_RCTRL), Key(0, 147)},
      {"shift F1", Pressed(SDLK_F1, KMOD_LSHIFT), Key(0, 84)},
      {"alt F10", Pressed(SDLK_F10, KMOD_LALT), Key(0, 113)},
      {"ctrl F12", Pressed(SDLK_F12, KMOD_LCTRL), Key(0, 138)},
      {"ctrl tab", Pressed(SDLK_TAB, KMOD_LCTRL), Key(0, 148)},
      {"pad 8 without num lock", Pressed(SDLK_KP_8), Key(0, 72)},
      {"ctrl pad 8 without num lock", Pressed(SDLK_KP_8, KMOD_LCTRL), Key(0, 141)},
      {"shift pad 8 with num lock", Pressed(SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT), Key(0, 72)},
      {"shift pad 8 types a digit", Pressed(SDLK_KP_8, KMOD_LSHIFT), kNothing},
      {"pad 0 without num lock", Pressed(SDLK_KP_0), Key(0, 82)},
      {"pad point without num lock", Pressed(SDLK_KP_PERIOD), Key(0, 83)},
      {"pad 8 with num lock types a digit", Pressed(SDLK_KP_8, KMOD_NUM), kNothing},
      {"a letter types through text input", Pressed(SDLK_a), kNothing},
      {"space types through text input", Pressed(SDLK_SPACE), kNothing},
      {"shift alone", Pressed(SDLK_LSHIFT, KMOD_LSHIFT), kNothing},
      {"ctrl c", Pressed(SDLK_c, KMOD_LCTRL), kBreak},
      {"right ctrl c", Pressed(SDLK_c, KMOD_RCTRL), kBreak},
      {"ctrl break", Pressed(SDLK_PAUSE, KMOD_LCTRL), kBreak},
      {"pause alone", Pressed(SDLK_PAUSE), kNothing},
      {"alt enter", Pressed(SDLK_RETURN, KMOD_LALT), kFullscreen},
      {"alt pad enter", Pressed(SDLK_KP_ENTER, KMOD_RALT), kFullscreen},
  };
  for (const KeyDownCase& c : cases) {
    const KeyPress got = TranslateKeyDown(c.key);
    // The parts are compared one by one, so a failure names the case and shows which of them is
    // wrong, and the remaining cases still run.
    EXPECT_EQ(got.kind, c.expected.kind) << c.name;
    EXPECT_EQ(got.key.character, c.expected.key.character) << c.name;
    EXPECT_EQ(got.key.scanCode, c.expected.key.scanCode) << c.name;
  }
}

}  // namespace
}  // namespace window
