#pragma once

#include "platform/app/command_line.h"

// The program for one caller of a bulletin board: the drop file read, the
// caller's line and folder found, and the program run on that line. Bad
// setup is told in one line on standard error, with nothing sent to the
// caller; the exit status is the program's, or one of door_status.h.
int RunDoor(const CommandLine& line);

// The program for one caller of the telnet service, whose accepted
// connection is standard input and output.
int RunTelnet(const CommandLine& line);
