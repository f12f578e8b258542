/*
 * Counts the bytes ncurses needs to draw whole terminal screens. The constructor starts a curses
 * screen whose output is a temporary file; Encode puts each cell into stdscr, refreshes once and
 * takes the growth of that file as the count. PairOf and SetPalette remember what ncurses has been
 * told, so a colour or pair already defined is not defined again. The drawing calls work on
 * ncurses globals such as stdscr, which belong to the current screen.
 */
#include "bench/curses_peer.h"

#include <curses.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/text/cp437.h"

namespace bench {

namespace {

using terminal::ColourMode;

SCREEN* Screen(void* screen) {
  return static_cast<SCREEN*>(screen);
}

// Flushes first, since fstat sees only what has left the stdio buffer.
long SizeOf(std::FILE* file) {
  std::fflush(file);
  struct stat status {};
  if (::fstat(fileno(file), &status) != 0) throw std::runtime_error("cannot measure curses output");
  return static_cast<long>(status.st_size);
}

}  // namespace

CursesPeer::CursesPeer(ColourMode mode) : palette_(mode == ColourMode::Palette) {
  // Writing to a file, ncurses takes the screen size from the environment.
  ::setenv("LINES", std::to_string(pc::kRows).c_str(), 1);
  ::setenv("COLUMNS", std::to_string(pc::kColumns).c_str(), 1);
  output_ = std::tmpfile();
  input_ = std::fopen("/dev/null", "r");
  if (output_ == nullptr || input_ == nullptr) throw std::runtime_error("cannot open curses files");
  // In a direct-colour terminal a colour number is the RGB value itself, so PairOf can pass a
  // cell's colours on as numbers in every mode.
  const char* type = mode == ColourMode::TrueColour ? "vte-direct" : "xterm-256color";
  SCREEN* screen = newterm(type, output_, input_);
  if (screen == nullptr) throw std::runtime_error(std::string("ncurses knows no terminal ") + type);
  screen_ = screen;
  // Encode walks kRows by kColumns cells, so a curses screen of another size would drop or
  // misplace some.
  if (LINES != pc::kRows || COLS != pc::kColumns) throw std::runtime_error("curses screen size");
  start_color();
  if (palette_ && can_change_color() == FALSE)
    throw std::runtime_error("curses cannot set colours");
  curs_set(0);
  leaveok(stdscr, TRUE);
  // What set-up has written so far is the baseline, so it is not charged to the first screen.
  sent_ = SizeOf(output_);
}

CursesPeer::~CursesPeer() {
  if (screen_ != nullptr) {
    // endwin still writes to output_, so the streams are closed only after the screen is gone.
    endwin();
    delscreen(Screen(screen_));
  }
  if (input_ != nullptr) std::fclose(input_);
  if (output_ != nullptr) std::fclose(output_);
}

std::size_t CursesPeer::Encode(const terminal::TerminalScreen& next) {
  if (palette_) SetPalette(next.palette);
  // A blank shows no foreground: it keeps the one before it, as a program
  // drawing with the fewest colour changes would.
  std::uint32_t foreground = next.cells[0].background;
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      const terminal::TerminalCell& cell =
          next.cells[static_cast<std::size_t>(row * pc::kColumns + column)];
      // Foregrounds 7, kAnyColour, 7 on one background thus need a single pair.
      if (cell.foreground != terminal::kAnyColour) foreground = cell.foreground;
      int pair = PairOf(foreground, cell.background);
      const wchar_t text[2] = {static_cast<wchar_t>(text::Cp437ToUnicode(cell.code)), L'\0'};
      cchar_t character;
      // The pair goes in through the last argument, an int that replaces the short one before it,
      // so numbers above 32767 fit.
      setcchar(&character, text, A_NORMAL, 0, &pair);
      // The bottom right cell is stored although the cursor cannot move on.
      mvwadd_wch(stdscr, row, column, &character);
    }
  }
  if (next.cursorVisible) {
    curs_set(1);
    // With leaveok off, the refresh ends by moving the cursor to the place wmove sets; with it on,
    // the cursor stays wherever drawing ended and that move is saved.
    leaveok(stdscr, FALSE);
    wmove(stdscr, next.cursorRow, next.cursorColumn);
  } else {
    curs_set(0);
    leaveok(stdscr, TRUE);
  }
  wrefresh(stdscr);
  // The size is taken after the refresh, so palette and cursor sequences count too: a file grown
  // from 1200 to 1350 bytes gives 150.
  const long sent = SizeOf(output_);
  const auto bytes = static_cast<std::size_t>(sent - sent_);
  sent_ = sent;
  return bytes;
}

void CursesPeer::SetPalette(const std::array<pc::Rgb, 16>& palette) {
  // ncurses counts a colour's components in thousandths.
  const auto thousandths = [](std::uint8_t c) { return (c * 1000 + 127) / 255; };
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Before the first call paletteSet_ is empty, so all 16 colours are sent once.
    if (paletteSet_ && (*paletteSet_)[i] == palette[i]) continue;
    init_extended_color(static_cast<int>(i), thousandths(palette[i].r), thousandths(palette[i].g),
                        thousandths(palette[i].b));
  }
  paletteSet_ = palette;
}

int CursesPeer::PairOf(std::uint32_t foreground, std::uint32_t background) {
  const auto [it, added] = pairs_.try_emplace({foreground, background}, 0);
  if (added) {
    // The size already includes the new entry, so numbering starts at 1; pair 0 is the terminal's
    // default pair.
    it->second = static_cast<int>(pairs_.size());
    // COLOR_PAIRS is a count, so the highest usable number is one less.
    if (it->second >= COLOR_PAIRS) throw std::runtime_error("out of curses colour pairs");
    init_extended_pair(it->second, static_cast<int>(foreground), static_cast<int>(background));
  }
  return it->second;
}

}  // namespace bench
