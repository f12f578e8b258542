#include "platform/host/wait.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "platform/host/noted_signals.h"

namespace host {

namespace {

// No wait of the program watches more; a fixed array keeps the wait free
// of allocation, for the signal handlers.
constexpr std::size_t kMostWatches = 4;

SteadyTime Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<SteadyTime>(now.tv_sec) * 1'000'000'000 + static_cast<SteadyTime>(now.tv_nsec);
}

}  // namespace

Watch NotesWatch() {
  return {WakeDescriptor(), Watch::For::Reading};
}

bool Wait(std::span<Watch> watches, std::optional<SteadyTime> until) {
  std::array<pollfd, kMostWatches> fds{};
  const std::size_t count = std::min(watches.size(), kMostWatches);
  for (std::size_t i = 0; i < count; ++i) {
    const short events = watches[i].what == Watch::For::Reading ? POLLIN : POLLOUT;
    fds[i] = {watches[i].descriptor, events, 0};
  }
  timespec timeout{};
  if (until) {
    const SteadyTime now = Now();
    const SteadyTime left = *until > now ? *until - now : 0;
    timeout.tv_sec = static_cast<time_t>(left / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(left % 1'000'000'000);
  }
  const int ready = ppoll(fds.data(), count, until ? &timeout : nullptr, nullptr);
  for (std::size_t i = 0; i < count; ++i) {
    const short seen = ready > 0 ? fds[i].revents : 0;
    watches[i].ready = (seen & fds[i].events) != 0;
    watches[i].ended = (seen & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }
  return ready > 0;
}

Watch LookNow(int descriptor, Watch::For what) {
  Watch watch{descriptor, what};
  constexpr SteadyTime kPassed = 0;
  Wait({&watch, 1}, kPassed);
  return watch;
}

}  // namespace host
