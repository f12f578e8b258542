#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/keyboard.h"

namespace web {

// A key pressed in the page, as the browser's KeyboardEvent tells it.
struct KeyboardEvent {
  std::string_view key = {};   // KeyboardEvent.key: the character typed, or the key's name
  std::string_view code = {};  // KeyboardEvent.code: the key's place on the keyboard
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // getModifierState("AltGraph"): Ctrl and Alt may be AltGr
};

// What a key pressed in the page means.
struct KeyAction {
  enum class Kind : std::uint8_t {
    Browsers,   // not the PC's: the browser does with it what it does
    Swallowed,  // the PC's, but it types nothing (a character code page 437 lacks)
    Key,        // `key` goes to the keyboard buffer
    CtrlBreak,  // Ctrl-Break, Ctrl-C
  };
  Kind kind = Kind::Browsers;
  pc::Key key;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;

  // Whether the browser's own action (scrolling, going back, reloading,
  // typing into the page) is kept from it.
  bool TakenFromBrowser() const { return kind != Kind::Browsers; }
};

// Characters as the layout, its dead keys and its modifiers made them (one
// in `key`) become their code page 437 codes, typed as on a US keyboard
// (TypedKey); the named keys become the PC's keys with their modifiers.
// Keys that are still being composed ("Dead", "Process") are the
// browser's: the composed text comes after, for TypedText.
KeyAction TranslateKeyboardEvent(const KeyboardEvent& event);

}  // namespace web
