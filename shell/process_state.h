#pragma once

// Puts the program's process-wide state back as a new process has it: the
// application record, the console's attribute and any extended key half
// read, the fade buffer and palette level, the saved cursor shape, the
// menu's selection and the line editor's settings. Whatever runs the
// program again in the same process calls it first.
void ResetProcessState();
