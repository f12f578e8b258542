#pragma once

#include <initializer_list>

namespace pc {

// Signals that end what a face waits for (a hang-up, Ctrl-C at a line)
// are only noted when they come, so that the face ends at its next look
// and never in the middle of a write, of a report above all; a descriptor
// turns readable so that a wait ends at once. The handlers are installed
// without SA_RESTART, so a blocked write ends too. SIGPIPE is ignored: a
// write to a reader gone fails instead.
void NoteSignals(std::initializer_list<int> signals);

// Readable once a noted signal has come, until it is drained.
int NotedSignalDescriptor();
void DrainNotedSignalDescriptor();

// Whether `signal` has come.
bool SignalNoted(int signal);
// Whether `signal` has come since it was last taken.
bool TakeNotedSignal(int signal);

}  // namespace pc
