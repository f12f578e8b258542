#pragma once

// Prepares the screen, fades the main menu in, then runs the menu and the
// chosen division form for ever; only the menu's Exit entry ends it.
[[noreturn]] void RunProgram();

// Fades out and resets the text mode on EGA/VGA, writes the credit and ends
// the process with exit status 1.
[[noreturn]] void ExitWithCredit();
