#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace window {

// A key as the PC keyboard gives it: the character code (0 for an extended
// key) and the scan code.
struct PcKey {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

// What a key pressed in the window means.
struct KeyPress {
  enum class Kind : std::uint8_t {
    None,              // nothing for the PC, or a character that text input delivers
    Key,               // `key` goes to the keyboard buffer
    CtrlBreak,         // Ctrl-Break, Ctrl-C
    ToggleFullscreen,  // Alt+Enter
  };
  Kind kind = Kind::None;
  PcKey key;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The keys that have no text: Enter, Escape, Backspace, Tab and the extended
// keys. Character keys come through text input, so that the keyboard layout
// and dead keys apply.
KeyPress TranslateKeyDown(const SDL_Keysym& key);

// The characters of a text input event, in code page 437. Characters the
// code page lacks are dropped.
std::vector<PcKey> TranslateText(std::string_view utf8);

}  // namespace window
