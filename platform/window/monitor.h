#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "platform/drawing/rasteriser.h"
#include "platform/window/layout.h"

namespace window {

// No window could be opened (no display, no video driver); what() says why.
struct MonitorUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The window the adapter's pictures are shown in: a streaming texture the
// size of the picture, drawn into the window as `scaling` says, on black.
class Monitor {
 public:
  Monitor(Size picture, Scaling scaling);
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  // Shows a picture of the size the monitor was made for, which differs
  // from the one shown before in its pixel rows `first` to `last` only.
  void Show(const drawing::Picture& picture, int first, int last);
  // Draws the last picture again, after the window was resized or uncovered.
  void Refresh();
  void ToggleFullscreen();

 private:
  struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  // Starts and stops SDL's video subsystem around everything else.
  struct VideoSubsystem {
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
  };

  // Draws the picture, changed in its pixel rows `first` to `last`, into
  // the window and presents it.
  void Draw(int first, int last);
  SDL_Texture* EnlargedPicture(Size size);

  Size picture_;
  Scaling scaling_;
  VideoSubsystem video_;
  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlDeleter> frame_;
  // The picture enlarged by whole factors, for fitting with linear filtering.
  std::unique_ptr<SDL_Texture, SdlDeleter> enlarged_;
  Size enlargedSize_;
  bool software_ = false;  // SDL's own drawing, not OpenGL's
  Size drawnOutput_;       // the window's size at the last drawing
};

}  // namespace window
