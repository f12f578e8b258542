#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "platform/terminal/colour_mode.h"
#include "platform/terminal/terminal_screen.h"

namespace bench {

// The classic optimiser as the peer: each screen put into ncurses cell by
// cell with a colour pair per foreground and background, one refresh a
// screen, and the bytes it sends to the terminal counted. The terminal is
// xterm-256color for the palette modes and vte-direct for 24-bit colour,
// whose SGR for a direct colour is the screen writer's own. In palette mode
// ncurses also sets the terminal's colours 0-15 (init_color) where they
// change.
class CursesPeer {
 public:
  explicit CursesPeer(terminal::ColourMode mode);
  ~CursesPeer();
  CursesPeer(const CursesPeer&) = delete;
  CursesPeer& operator=(const CursesPeer&) = delete;

  // Draws `next` and returns the bytes ncurses sent for it.
  std::size_t Encode(const terminal::TerminalScreen& next);

 private:
  int PairOf(std::uint32_t foreground, std::uint32_t background);
  void SetPalette(const std::array<pc::Rgb, 16>& palette);

  std::FILE* output_ = nullptr;
  std::FILE* input_ = nullptr;
  void* screen_ = nullptr;  // the SCREEN, kept out of this header with the curses macros
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> pairs_;
  bool palette_ = false;
  std::optional<std::array<pc::Rgb, 16>> paletteSet_;
  long sent_ = 0;
};

}  // namespace bench
