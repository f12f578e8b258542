#pragma once

namespace door {

// A caller's line also ends by signal: SIGHUP when the board or the line
// hangs up, SIGTERM when the board ends its door. Both are only noted, so
// the door ends at its next look at the line and never in the middle of
// writing a report; SIGPIPE is ignored, and a write to a closed connection
// fails instead.
void InstallHangUpHandlers();

// Readable once a hang-up has been noted, so that a wait ends.
int HangUpDescriptor();

bool HungUp();

}  // namespace door
