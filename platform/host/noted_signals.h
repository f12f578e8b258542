#pragma once

#include <initializer_list>

namespace host {

// Signals that end what a face waits for (a hang-up, Ctrl-C at a line)
// are only noted when they come, so that the face ends at its next look
// and never in the middle of a write, of a report above all; the waits
// that watch for notes (NotesWatch, platform/host/wait.h) end at once. The
// handlers are installed without SA_RESTART, so a blocked write ends too.
// SIGPIPE is ignored: a write to a reader gone fails instead.
void NoteSignals(std::initializer_list<int> signals);

// Whether `signal` has come.
bool SignalNoted(int signal);
// Whether `signal` has come since it was last taken.
bool TakeNotedSignal(int signal);

// For a handler of its own that notes what it saw: ends the waits that
// watch for notes. Safe in a signal handler; PrepareWakes must have come
// first.
void WakeWaits();
void PrepareWakes();

// Readable once a note has come, until its taker drains it: each taker
// drains once it has looked at what it notes.
int WakeDescriptor();
void DrainWakes();

}  // namespace host
