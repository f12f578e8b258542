#include "platform/pc/held_signals.h"

#include <array>

namespace pc {

namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &before);
  sigemptyset(&blocked_);
  for (const int signal : kEndingSignals) {
    if (sigismember(&before, signal) == 0) sigaddset(&blocked_, signal);
  }
  // Ignored, SIGXFSZ is not even left pending: the write fails with EFBIG.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &fileSizeAction_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigaction(SIGXFSZ, &fileSizeAction_, nullptr);
  sigprocmask(SIG_UNBLOCK, &blocked_, nullptr);
}

}  // namespace pc
