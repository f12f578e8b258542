#include "platform/terminal/signals.h"

#include <array>
#include <atomic>
#include <csignal>

#include "platform/host/noted_signals.h"
#include "platform/terminal/terminal_modes.h"

namespace terminal {

namespace {

constexpr std::array kWaysOut = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Lock-free, so the handlers may set them.
std::atomic<bool> resized{false};
std::atomic<bool> continued{false};
std::atomic<unsigned> continues{0};  // every SIGCONT, so a stop can tell it happened
// While a StopHeldBack lives, a stop is noted and taken as it goes: a flag,
// not the signal mask, which would cost two system calls a frame.
std::atomic<unsigned> stopHolds{0};
std::atomic<bool> stopHeld{false};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<unsigned>::is_always_lock_free);

// A crash from a stack overflow needs a stack of its own to give the
// terminal back from.
alignas(16) std::array<char, 64 * 1024> handlerStack;

void LeaveBy(int signal) {
  GiveBackTerminal();
  // The handler was reset to the default action on entry and the signal is
  // not held back, so this ends the process as the signal would have.
  raise(signal);
}

// The kernel does not stop a process group that no shell could continue
// (an orphaned one). It is surely so for a group of ours alone whose leader
// we are, started from outside our session: a session leader, or a program
// started with setsid.
bool StopWouldBeIgnored() {
  if (getpgrp() != getpid()) return false;
  const pid_t parent = getppid();
  return parent <= 0 || getsid(parent) != getsid(0);
}

void Stop(int) {
  if (stopHolds > 0) {
    stopHeld = true;
    return;
  }
  stopHeld = false;
  // Nothing would continue it, so it goes on with the terminal it has.
  if (StopWouldBeIgnored()) return;
  GiveBackTerminal();
  const int savedErrno = errno;
  const unsigned continuesBefore = continues;
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  struct sigaction ours {};
  sigaction(SIGTSTP, &deflt, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  if (continues == continuesBefore) {
    // Not stopped after all, the group being orphaned in a way the check
    // above cannot see: the terminal is taken again at once and redrawn.
    TakeTerminalAgain();
    continued = true;
    host::WakeWaits();
  }
  errno = savedErrno;
}

void Note(int signal) {
  if (signal == SIGWINCH) resized = true;
  if (signal == SIGCONT) {
    continued = true;
    ++continues;
  }
  host::WakeWaits();
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  host::PrepareWakes();
  stack_t stack{};
  stack.ss_sp = handlerStack.data();
  stack.ss_size = handlerStack.size();
  sigaltstack(&stack, nullptr);
  for (const int signal : kWaysOut)
    Install(signal, LeaveBy, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  Install(SIGTSTP, Stop, SA_RESTART);
  Install(SIGCONT, Note, SA_RESTART);
  Install(SIGWINCH, Note, SA_RESTART);
}

SignalNotes TakeSignalNotes() {
  host::DrainWakes();
  SignalNotes notes;
  notes.resized = resized.exchange(false);
  notes.continued = continued.exchange(false);
  return notes;
}

StopHeldBack::StopHeldBack() {
  ++stopHolds;
}

StopHeldBack::~StopHeldBack() {
  if (--stopHolds == 0 && stopHeld.exchange(false)) raise(SIGTSTP);
}

}  // namespace terminal
