/*
 * Points standard error at /dev/null and keeps a duplicate of the old descriptor to put back; a
 * negative saved_ means there is nothing to restore.
 */
#include "platform/app/silenced_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

SilencedStderr::SilencedStderr() {
  std::fflush(stderr);
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ < 0 || nowhere < 0) {
    if (nowhere >= 0) close(nowhere);
    Restore();
    return;
  }
  dup2(nowhere, STDERR_FILENO);
  close(nowhere);
}

SilencedStderr::~SilencedStderr() {
  Restore();
}

void SilencedStderr::Restore() {
  if (saved_ < 0) return;
  // Flushed before the switch, so text buffered while silenced goes to /dev/null too.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
}
