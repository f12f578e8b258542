#include "platform/window/monitor.h"

#include <SDL_opengl.h>

#include <string>
#include <string_view>
#include <vector>

namespace window {

namespace {

// pc::Rgb is laid out as the bytes of SDL's RGB24, so pictures upload as they are.
static_assert(sizeof(pc::Rgb) == 3);

[[noreturn]] void Fail(const char* what) {
  throw MonitorUnavailable(std::string(what) + ": " + SDL_GetError());
}

SDL_Rect ToSdl(Rect r) {
  return {r.x, r.y, r.width, r.height};
}

// Whether the renderer is OpenGL drawn by Mesa's software rasterisers.
bool DrawnByProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      !std::string_view(info.name).starts_with("opengl")) {
    return false;
  }
  // The renderer's context is current once it is made.
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  if (name == nullptr) return false;
  const std::string_view rendererName(reinterpret_cast<const char*>(name));
  for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
    if (rendererName.find(software) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

Monitor::VideoSubsystem::VideoSubsystem() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no video");
  // With no display, SDL falls back on drivers that show nothing; a window
  // nobody can see would leave the program running unseen. Only asked for
  // by name are they taken.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw MonitorUnavailable("no display to show a window on");
  }
}

Monitor::VideoSubsystem::~VideoSubsystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Monitor::Monitor(Size picture, Scaling scaling) : picture_(picture), scaling_(scaling) {
  SDL_Rect usable{0, 0, picture.width, picture.height};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size size = InitialWindowSize(picture, {usable.w, usable.h}, scaling);
  window_.reset(SDL_CreateWindow(
      "kESTRiON", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (!window_) Fail("no window");
  // No vsync: frames come at the machine's 70 Hz, not the display's rate.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
  if (renderer_ && DrawnByProcessor(renderer_.get())) {
    // OpenGL with no graphics processor behind it (as under Xvfb) costs
    // several times the processor time of SDL's own drawing, which then
    // goes to the window without OpenGL too.
    renderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!renderer_) Fail("no renderer");
  frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB24,
                                 SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height));
  if (!frame_) Fail("no texture");
  SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
  // Shown only now: making a renderer may replace the window underneath,
  // and a window that flashes up and goes again confuses the desktop.
  SDL_ShowWindow(window_.get());
  SDL_StartTextInput();
  // Black until the first frame.
  Show({picture.width, picture.height,
        std::vector<pc::Rgb>(static_cast<std::size_t>(picture.width * picture.height))},
       0, picture.height - 1);
}

Monitor::~Monitor() {
  SDL_StopTextInput();
}

void Monitor::Show(const drawing::Picture& picture, int first, int last) {
  const SDL_Rect changed{0, first, picture.width, last - first + 1};
  SDL_UpdateTexture(frame_.get(), &changed,
                    picture.pixels.data() + static_cast<std::ptrdiff_t>(first) * picture.width,
                    picture.width * static_cast<int>(sizeof(pc::Rgb)));
  Refresh();
}

void Monitor::Refresh() {
  SDL_Renderer* renderer = renderer_.get();
  // The whole window is drawn each time, so nothing of an earlier size or
  // place of the picture is left behind.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  Size output;
  SDL_GetRendererOutputSize(renderer, &output.width, &output.height);
  const Layout layout = Place(picture_, output, scaling_);
  const SDL_Rect destination = ToSdl(layout.destination);
  SDL_Texture* shown = frame_.get();
  if (layout.Smooth(picture_)) {
    if (SDL_Texture* enlarged = EnlargedPicture(layout.Enlarged(picture_))) {
      SDL_SetRenderTarget(renderer, enlarged);
      SDL_RenderCopy(renderer, frame_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      shown = enlarged;
    }
  }
  SDL_RenderCopy(renderer, shown, nullptr, &destination);
  SDL_RenderPresent(renderer);
}

SDL_Texture* Monitor::EnlargedPicture(Size size) {
  if (!enlarged_ || enlargedSize_ != size) {
    enlarged_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_TARGET, size.width, size.height));
    enlargedSize_ = size;
    if (enlarged_) SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
  }
  return enlarged_.get();
}

void Monitor::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Refresh();
}

}  // namespace window
