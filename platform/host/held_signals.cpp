#include "platform/host/held_signals.h"

#include <atomic>

namespace host {

namespace {

// Lock-free, so that the handler may set them. Each is cleared as the
// signal it notes is taken; a hold within another hands its notes on.
std::array<std::atomic<bool>, 4> noted{};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr std::size_t IndexOf(int signal) {
  switch (signal) {
    case SIGTERM:
      return 0;
    case SIGHUP:
      return 1;
    case SIGINT:
      return 2;
    default:
      return 3;
  }
}

void Note(int signal) {
  noted[IndexOf(signal)] = true;
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  struct sigaction note {};
  note.sa_handler = Note;
  note.sa_flags = SA_RESTART;
  sigemptyset(&note.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &note, &before_[i]);
  // Ignored, SIGXFSZ is not even left pending: the write fails with EFBIG.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &fileSizeBefore_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigaction(SIGXFSZ, &fileSizeBefore_, nullptr);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &before_[i], nullptr);
  for (const int signal : kEndingSignals) {
    if (noted[IndexOf(signal)].exchange(false)) raise(signal);
  }
}

}  // namespace host
