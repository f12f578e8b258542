#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/pc/keyboard.h"

namespace web {

// Text pasted on the screen, typed as keys a key at a time as the program
// reads them, so that none is lost to a full keyboard buffer: its
// printable code page 437 characters, the rest (line breaks, tabs, other
// controls, characters the code page lacks) dropped.
class Paste {
 public:
  // Adds the characters of `utf8` after those still to be typed.
  void Add(std::string_view utf8);
  // The next key to type, when there is one and the program has read every
  // key typed before (`keysPending` false).
  std::optional<pc::Key> Next(bool keysPending);
  // Ctrl-Break: the rest is not typed.
  void End() { keys_.clear(); }
  std::size_t Left() const { return keys_.size(); }

 private:
  std::deque<pc::Key> keys_;
};

}  // namespace web
