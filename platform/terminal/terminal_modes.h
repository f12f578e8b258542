#pragma once

#include <string_view>

namespace terminal {

// Taking the terminal for the face and giving it back exactly as it was
// found. Taking puts input in raw mode (no echo, no line editing, no
// signals from keys, no flow control), switches to the alternate screen,
// hides the cursor and turns bracketed paste on. Giving back undoes all of
// it and resets colours and attributes.

// Where the face draws: the alternate screen, or the terminal's own with
// only the modes taken (a board's local caller, whose last screen stays).
enum class Screen : bool { Alternate, Own };

// Takes the terminal on `in` and `out`. The modes to give back, and the
// screen, are those of the first call; later calls (after the terminal was
// given back for a stop) take it again with the same ones. False when `in`
// is not a terminal.
bool TakeTerminal(int in, int out, Screen screen = Screen::Alternate);

// Takes the terminal again with the descriptors and modes of the first
// call, if it was ever taken. Async-signal-safe.
void TakeTerminalAgain();

// Bytes that give back what the face changed beyond the modes (the
// terminal's palette), written first at every giving back from now on.
// Longer ones than a palette's are cut short.
void SetGiveBackExtra(std::string_view bytes);

// Gives the terminal back if it is taken. Async-signal-safe, so that the
// signal handlers, a crash and the normal end all leave by this one routine.
void GiveBackTerminal();

// Whether the terminal has been given back (by a stop, say) and not taken
// again since.
bool TerminalGivenBack();

}  // namespace terminal
