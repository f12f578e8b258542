/*
 * Runs a virtual X server for tests and talks to it over a connection of its own. The constructor
 * starts Xvfb, learns its display number from its output and connects; the other methods need that
 * connection. Tests find a window by title, then measure, capture, focus or close it through its
 * id. Fullscreen requests are carried out here as a window manager would, and keys or mouse
 * actions go through xdotool.
 */
#include "platform/window/testing/x_server.h"

#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace window::testing {

namespace {

// A window that goes away under a request is a test failure to report, not
// a reason for Xlib to end the test program.
int IgnoreError(Display*, XErrorEvent*) {
  // Xlib ignores this value; returning at all is what lets the program go on, where the default
  // handler would exit.
  return 0;
}

// Looks at direct children of `parent`, not deeper.
std::optional<Window> FindByTitle(Display* connection, Window parent, const std::string& title) {
  Window root = 0, ignored = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(connection, parent, &root, &ignored, &children, &count) == 0) return std::nullopt;
  // XQueryTree allocates the list, which has to be released with XFree on every way out.
  std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
  for (unsigned i = 0; i < count; ++i) {
    char* name = nullptr;
    if (XFetchName(connection, children[i], &name) != 0 && name != nullptr) {
      const bool match = title == name;
      XFree(name);
      XWindowAttributes attributes;
      // A window can have its title before it is mapped; waiting until it is viewable lets it be
      // captured and focused.
      if (match && XGetWindowAttributes(connection, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        return children[i];
      }
    }
  }
  return std::nullopt;
}

// The channel value of a pixel under one of the visual's masks, as 8 bits.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  // The mask has been shifted down by now. For mask 0xFF00 and pixel 0x123456 the shift is 8,
  // leaving 0x34; a full 5-bit channel gives 31 * 255 / 31 = 255.
  return static_cast<std::uint8_t>((pixel >> shift & mask) * 255 / mask);
}

}  // namespace

XServer::XServer(Size screen) : screen_(screen) {
  tests::Launch launch;
  // With -displayfd 1 the server picks a free display number itself and writes it to standard
  // output once it accepts connections. That avoids clashes between tests and serves as the sign
  // that it is ready.
  launch.argv = {
      "Xvfb", "-displayfd",
      "1",    "-nolisten",
      "tcp",  "-screen",
      "0",    std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24"};
  launch.captureOutput = true;
  xvfb_.emplace(launch);
  std::string number = xvfb_->ReadLine(std::chrono::seconds(10));
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;
  // The handler holds for the whole process, not just this connection.
  XSetErrorHandler(IgnoreError);
  connection_ = XOpenDisplay(display_.c_str());
  if (connection_ == nullptr) throw std::runtime_error("cannot connect to Xvfb on " + display_);
  // Requests to a window manager are sent to the root window.
  XSelectInput(connection_, DefaultRootWindow(connection_), SubstructureNotifyMask);
}

XServer::~XServer() {
  // Runs before the members are destroyed, so the server in xvfb_ is still there while the
  // connection closes.
  if (connection_ != nullptr) XCloseDisplay(connection_);
}

std::optional<Window> XServer::AwaitWindow(const std::string& title,
                                           std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Looks once before checking the time, so even a timeout of zero finds a window that is already
  // there.
  do {
    if (auto found = FindByTitle(connection_, DefaultRootWindow(connection_), title)) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

Size XServer::SizeOf(Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(connection_, window, &attributes) == 0) return {};
  return {attributes.width, attributes.height};
}

drawing::Picture XServer::Capture(Window window) {
  const Size size = SizeOf(window);
  drawing::Picture picture{size.width, size.height, {}};
  // X refuses this for a window that is not viewable or lies partly off the screen. The error
  // handler lets that pass, and the null image becomes an empty picture.
  XImage* image = XGetImage(connection_, window, 0, 0, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  picture.pixels.reserve(static_cast<std::size_t>(size.width * size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.pixels.push_back({Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                Channel(pixel, image->blue_mask)});
    }
  }
  XDestroyImage(image);
  return picture;
}

void XServer::Focus(Window window) {
  XSetInputFocus(connection_, window, RevertToParent, CurrentTime);
  // XSync waits until the server has handled the request, so input sent afterwards by another
  // client finds the focus in place.
  XSync(connection_, False);
}

// Asks the program to close its window, as a window manager's close button does, instead of
// destroying it.
void XServer::Close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
  // Format 32 means the data is read as longs, even where a long has 64 bits.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(connection_, window, False, NoEventMask, &event);
  XSync(connection_, False);
}

std::optional<bool> XServer::ServeFullscreenRequest(Window window,
                                                    std::chrono::milliseconds timeout) {
  const Atom state = XInternAtom(connection_, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(connection_, "_NET_WM_STATE_FULLSCREEN", False);
  constexpr long kRemove = 0, kAdd = 1;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    // This takes the message off the queue, so those passed over below are gone for later calls
    // too.
    if (XCheckTypedEvent(connection_, ClientMessage, &event) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    const XClientMessageEvent& message = event.xclient;
    if (message.window != window || message.message_type != state) continue;
    // One message may change two states at once, so the fullscreen atom can be in either place.
    if (static_cast<Atom>(message.data.l[1]) != fullscreen &&
        static_cast<Atom>(message.data.l[2]) != fullscreen) {
      continue;
    }
    if (message.data.l[0] == kAdd) {
      XWindowAttributes attributes;
      XGetWindowAttributes(connection_, window, &attributes);
      // Kept for the later request to leave fullscreen, which restores this place and size; an add
      // has to be served before a remove.
      windowed_ = {attributes.x, attributes.y, attributes.width, attributes.height, 0, 0, 0};
      XMoveResizeWindow(connection_, window, 0, 0, static_cast<unsigned>(screen_.width),
                        static_cast<unsigned>(screen_.height));
    } else if (message.data.l[0] == kRemove) {
      XMoveResizeWindow(connection_, window, windowed_.x, windowed_.y,
                        static_cast<unsigned>(windowed_.width),
                        static_cast<unsigned>(windowed_.height));
    } else {
      // Other actions, such as toggle, are passed over and the wait goes on.
      continue;
    }
    XSync(connection_, False);
    // True when fullscreen was entered, false when left; nothing means no such request came in
    // time.
    return message.data.l[0] == kAdd;
  }
  return std::nullopt;
}

bool Xdotool(const XServer& server, const std::vector<std::string>& arguments) {
  tests::Launch launch;
  launch.argv = {"xdotool"};
  // xdotool makes its own connection, so it has to be told which display to use.
  launch.environment = {server.DisplayVariable()};
  launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
  return tests::RunToEnd(launch) == 0;
}

}  // namespace window::testing
