/*
 * Finds a window by its title and reads its pixels through a memory segment shared with the X
 * server. The constructor does the slow work once: it connects, polls for the window, lays out an
 * image of the window's size and attaches the segment behind it. Each call of Brightest then has
 * the server refill that same image and scans it.
 */
#include "bench/window_picture.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// A viewable child of the root window with that title.
std::optional<Window> Find(Display* connection, const std::string& title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) ==
      0) {
    return std::nullopt;
  }
  // Only direct children of the root are looked at, and the first match ends the search.
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(connection, children[i], &name) != 0 && name != nullptr) {
      // A window can have its title before it is on screen, and its pixels cannot be fetched until
      // it is viewable.
      if (title == name && XGetWindowAttributes(connection, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

WindowPicture::WindowPicture(const std::string& display, const std::string& title,
                             std::chrono::milliseconds timeout) {
  connection_ = XOpenDisplay(display.c_str());
  if (connection_ == nullptr) throw std::runtime_error("cannot connect to " + display);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<Window> found = Find(connection_, title);
  while (!found) {
    // Checked after a look, so even a timeout of zero gets one.
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("no window " + title);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    found = Find(connection_, title);
  }
  window_ = *found;
  if (XShmQueryExtension(connection_) == 0) throw std::runtime_error("no MIT-SHM on " + display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(connection_, window_, &attributes) == 0 || attributes.depth != 24) {
    throw std::runtime_error("the window is not of 24-bit colour");
  }
  // Made without pixel memory: the image first tells its line length, from which the segment's
  // size follows. At 1280 by 1024 that is 5120 bytes a line, 5,242,880 in all.
  image_ = XShmCreateImage(connection_, attributes.visual, 24, ZPixmap, nullptr, &segment_,
                           static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height));
  if (image_ == nullptr || image_->bits_per_pixel != 32) {
    throw std::runtime_error("no 32-bit shared image");
  }
  segment_.shmid = shmget(
      IPC_PRIVATE,
      static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height),
      IPC_CREAT | 0600);
  segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  // Removed now, the segment goes when both sides have let go of it.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  // The server writes the pixels into the segment, so it needs more than read access.
  segment_.readOnly = False;
  if (XShmAttach(connection_, &segment_) == 0) throw std::runtime_error("XShmAttach");
  // XShmAttach only queues the request; this waits until the server has handled it.
  XSync(connection_, False);
}

WindowPicture::~WindowPicture() {
  if (image_ != nullptr) {
    XShmDetach(connection_, &segment_);
    shmdt(segment_.shmaddr);
    // The pixels belonged to the segment, so the image gives them up before it is destroyed.
    image_->data = nullptr;
    XDestroyImage(image_);
  }
  if (connection_ != nullptr) XCloseDisplay(connection_);
}

int WindowPicture::Brightest() {
  if (XShmGetImage(connection_, window_, image_, 0, 0, AllPlanes) == 0) {
    throw std::runtime_error("the window can no longer be looked at");
  }
  std::uint32_t brightest = 0;
  for (int y = 0; y < image_->height; ++y) {
    // Steps by bytes_per_line, as a line may be longer than its pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line);
    for (int x = 0; x < image_->width; ++x) {
      const std::uint32_t pixel = row[x];
      // The pixel 0x00102030 has components 16, 32 and 48 and counts as 48; the top byte is
      // ignored.
      brightest = std::max({brightest, pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
    }
  }
  return static_cast<int>(brightest);
}

}  // namespace bench
