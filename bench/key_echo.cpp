// The peer of the key to screen benchmarks: a program written with curses
// that echoes each key typed into a field, as a form's field does, one
// refresh a key. Standard input and output are its terminal: a
// pseudo-terminal, or a caller's socket, whose bytes it reads as they come.
// It ends at the end of its input or at Ctrl-C.
//
//   bench_key_echo [TERM]    the terminal type; TERM's by default
#include <curses.h>

#include <cstdio>

namespace {

constexpr int kRow = 2;
constexpr int kFirstColumn = 14;
constexpr int kLastColumn = 70;
constexpr int kCtrlC = 3;

}  // namespace

int main(int argc, char** argv) {
  SCREEN* screen = newterm(argc > 1 ? argv[1] : nullptr, stdout, stdin);
  if (screen == nullptr) {
    std::fputs("bench_key_echo: no terminal to draw on\n", stderr);
    return 2;
  }
  set_term(screen);
  raw();
  noecho();
  nonl();
  mvaddstr(kRow, 2, "Real Name:");
  move(kRow, kFirstColumn);
  refresh();
  int column = kFirstColumn;
  for (int key = getch(); key != ERR && key != kCtrlC; key = getch()) {
    if (column > kLastColumn) {
      column = kFirstColumn;
      move(kRow, column);
    }
    addch(static_cast<chtype>(key));
    ++column;
    refresh();
  }
  endwin();
  delscreen(screen);
  return 0;
}
