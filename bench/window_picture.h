#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <chrono>
#include <string>

namespace bench {

// One window of an X server looked at through shared memory: quick enough
// to look several times a frame without loading the server much.
class WindowPicture {
 public:
  // Waits at most `timeout` for a window of that title to be shown, looking
  // every millisecond so that the start of what it shows is not missed.
  WindowPicture(const std::string& display, const std::string& title,
                std::chrono::milliseconds timeout);
  ~WindowPicture();
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  Window window() const { return window_; }

  // The brightest colour component (0-255) the window shows now.
  int Brightest();

 private:
  Display* connection_ = nullptr;
  Window window_ = 0;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
};

}  // namespace bench
