#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/drawing/rasteriser.h"
#include "platform/window/layout.h"
#include "tests/testing/child_process.h"

namespace window::testing {

// An Xvfb server on a free display, with a connection to it for looking at
// windows the way a user would see them.
class XServer {
 public:
  // Starts Xvfb with one screen of `screen`; throws when it does not start.
  explicit XServer(Size screen);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display() const { return display_; }
  std::string DisplayVariable() const { return "DISPLAY=" + display_; }

  // The top-level window of that title, once it is mapped.
  std::optional<Window> AwaitWindow(const std::string& title, std::chrono::milliseconds timeout);
  Size SizeOf(Window window);
  // What the window shows, as the server has it.
  drawing::Picture Capture(Window window);
  // Gives the window the keyboard, as clicking into it would.
  void Focus(Window window);
  // Asks the window to close, as a window manager's close button does.
  void Close(Window window);
  // Waits for the window to ask to go fullscreen or back, and does it as a
  // window manager would: fills the screen with it, or puts back the size it
  // had. What it asked (true: fullscreen), or nothing within `timeout`.
  std::optional<bool> ServeFullscreenRequest(Window window, std::chrono::milliseconds timeout);

 private:
  std::optional<tests::ChildProcess> xvfb_;
  std::string display_;
  Size screen_;
  Display* connection_ = nullptr;
  XWindowChanges windowed_{};  // where a window served fullscreen was before
};

// Runs xdotool on the server's display with these arguments (as `xdotool
// key Return` or `xdotool type text`); false when it fails.
bool Xdotool(const XServer& server, const std::vector<std::string>& arguments);

}  // namespace window::testing
