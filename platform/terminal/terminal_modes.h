#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/timing.h"

namespace terminal {

// Taking the terminal for the face and giving it back exactly as it was
// found. Taking puts input in raw mode (no echo, no line editing, no
// signals from keys, no flow control), switches to the alternate screen,
// hides the cursor and turns bracketed paste on. Giving back undoes all of
// it and resets colours and attributes.

// How long the way out waits at most on a terminal that does not read (a
// stalled connection, a multiplexer's pane scrolled back) before it leaves
// anyway: a signal ends the program within a second whatever the terminal
// does.
inline constexpr pc::timing::Nanoseconds kMostWayOut = 400 * pc::timing::kMillisecond;

// A descriptor of its own, non-blocking, for writing to the terminal on
// `fd`: no write then waits without the writer's choosing, and the flag is
// not set on the shell's, which shares `fd`. `fd` itself when the terminal
// cannot be opened again (its writes then wait as they must).
int OpenOwnOutput(int fd);

// The key the terminal's modes on `in` stop a program by (VSUSP: Ctrl-Z
// unless the user chose another); 0 when they name none.
std::uint8_t SuspendKey(int in);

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

// Gives the terminal back if it is taken, writing what it can by `deadline`
// (on the steady clock; by default kMostWayOut from now). Async-signal-safe,
// so that the signal handlers, a crash and the normal end all leave by this
// one routine.
void GiveBackTerminal();
void GiveBackTerminalBy(pc::timing::Nanoseconds deadline);

// Whether the terminal has been given back (by a stop, say) and not taken
// again since.
bool TerminalGivenBack();

}  // namespace terminal
