#pragma once

namespace door {

// Exit statuses the board logs, besides the program's own (1 after Exit
// from the menu or a report that could not be written, 101 and other DOS
// error codes after a failed write to it, 255 after Ctrl-Break).
inline constexpr int kBadSetup = 2;     // the command line, drop file or reports folder is wrong
inline constexpr int kCarrierLost = 3;  // the caller hung up, or the board ended the door
inline constexpr int kTimeUp = 4;       // the caller's time on the board ran out
inline constexpr int kIdle = 5;         // the caller typed nothing for too long

}  // namespace door
