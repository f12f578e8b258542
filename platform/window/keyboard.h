#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/pc/keyboard.h"

namespace window {

// What a key pressed in the window means.
struct KeyPress {
  enum class Kind : std::uint8_t {
    None,              // nothing for the PC, or a character that text input delivers
    Key,               // `key` goes to the keyboard buffer
    CtrlBreak,         // Ctrl-Break, Ctrl-C
    ToggleFullscreen,  // Alt+Enter
  };
  Kind kind = Kind::None;
  pc::Key key;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The keys that have no text: Enter, Escape, Backspace, Tab and the extended
// keys. Character keys come through text input, so that the keyboard layout
// and dead keys apply.
KeyPress TranslateKeyDown(const SDL_Keysym& key);

}  // namespace window
