#pragma once

// Standard error sent nowhere while this lives, so that what libraries
// print while something is only tried (SDL and the display servers' client
// libraries on a window that cannot open) does not reach the user; given
// back at its end, or earlier by Restore.
class SilencedStderr {
 public:
  SilencedStderr();
  ~SilencedStderr();
  SilencedStderr(const SilencedStderr&) = delete;
  SilencedStderr& operator=(const SilencedStderr&) = delete;

  void Restore();

 private:
  int saved_ = -1;
};
