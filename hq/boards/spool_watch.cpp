/*
 * Keeps report folders scanned from a background thread. The events only say that something
 * happened: each wake-up, by event or after 5 s, renews the watches and scans all folders. The
 * destructor wakes the thread through a pipe and joins it before closing the descriptors.
 */
#include "hq/boards/spool_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

namespace hq {
namespace {

constexpr std::uint32_t kEvents = IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE;

}  // namespace

SpoolWatch::SpoolWatch(std::vector<std::unique_ptr<ReportFolder>> folders)
    : folders_(std::move(folders)) {
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0 || pipe2(wake_, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot watch the spool folders");
  // Watching comes before the first scan, so a report that arrives between the two leaves an event
  // for Run.
  WatchFolders();
  for (auto& folder : folders_) folder->Scan();
  thread_ = std::thread(&SpoolWatch::Run, this);
}

SpoolWatch::~SpoolWatch() {
  if (thread_.joinable()) {
    const char stop = 0;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (const int fd : {inotify_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void SpoolWatch::WatchFolders() {
  for (auto& folder : folders_) {
    // Adding a path already watched only renews its watch, so this can run at every round.
    inotify_add_watch(inotify_, folder->root().c_str(), kEvents | IN_ONLYDIR);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder->root(), error)) {
      if (!entry.is_symlink(error) && entry.is_directory(error))
        inotify_add_watch(inotify_, entry.path().c_str(), kEvents | IN_ONLYDIR);
    }
  }
}

void SpoolWatch::Run() {
  for (;;) {
    pollfd waits[2] = {{inotify_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    ::poll(waits, 2, 5000);
    if (waits[1].revents) return;
    char events[16384];
    // Empties the queue, or poll would return at once again. The descriptor does not block, so the
    // last read fails and ends the loop.
    while (::read(inotify_, events, sizeof events) > 0) {
    }
    WatchFolders();
    for (auto& folder : folders_) folder->Scan();
  }
}

}  // namespace hq
