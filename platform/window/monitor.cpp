#include "platform/window/monitor.h"

#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace window {

namespace {

// The picture is held as the window's own pixels are, 32 bits of
// 0RGB, so that SDL's drawing of it into the window is a plain copy.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_RGB888;

Uint32 Pixel(pc::Rgb c) {
  return static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b;
}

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

#ifdef KESTRION_WINDOW_X11
// Whether OpenGL could draw in `window` with a graphics processor: an X
// server offers direct rendering (DRI3 or DRI2) only with one. None when
// the window is not on X. The server is asked rather than OpenGL, since
// OpenGL loads Mesa's software rasteriser to answer, and with it LLVM, 80
// MB resident for a window that then draws without it.
std::optional<bool> DirectRendering(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) != 0 ||
         XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error) != 0;
}
#else
std::optional<bool> DirectRendering(SDL_Window*) {
  return std::nullopt;
}
#endif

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
  // OpenGL with no graphics processor behind it (as under Xvfb) costs
  // several times the processor time of SDL's own drawing, which then goes
  // to the window without OpenGL too.
  if (DirectRendering(window_.get()).value_or(true)) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    if (renderer_ && DrawnByProcessor(renderer_.get())) renderer_.reset();
  }
  if (!renderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!renderer_) Fail("no renderer");
  SDL_RendererInfo info;
  software_ =
      SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  frame_.reset(SDL_CreateTexture(renderer_.get(), kPictureFormat, SDL_TEXTUREACCESS_STREAMING,
                                 picture.width, picture.height));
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
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_.get(), &changed, &pixels, &pitch) == 0) {
    for (int y = first; y <= last; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y - first) * pitch);
      const pc::Rgb* from = picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * picture.width;
      for (int x = 0; x < picture.width; ++x) row[x] = Pixel(from[x]);
    }
    SDL_UnlockTexture(frame_.get());
  }
  Draw(first, last);
}

void Monitor::Refresh() {
  Draw(0, picture_.height - 1);
}

void Monitor::Draw(int first, int last) {
  SDL_Renderer* renderer = renderer_.get();
  Size output;
  SDL_GetRendererOutputSize(renderer, &output.width, &output.height);
  const Layout layout = Place(picture_, output, scaling_);
  const SDL_Rect destination = ToSdl(layout.destination);
  // SDL's own drawing keeps the window's pixels from one present to the
  // next, so when only some rows of the picture changed and the window is
  // as it was, only those rows are drawn again, enlarged by the layout's
  // whole factors, to the band of the window they cover. Otherwise the
  // whole window is drawn, so nothing of an earlier size or place of the
  // picture is left behind; OpenGL's buffer is lost at every present, and
  // a smoothed picture's dots reach across the band.
  if (software_ && output == drawnOutput_ && !layout.Smooth(picture_) &&
      (first > 0 || last < picture_.height - 1)) {
    const SDL_Rect rows{0, first, picture_.width, last - first + 1};
    const SDL_Rect band{destination.x, destination.y + first * layout.factorY, destination.w,
                        rows.h * layout.factorY};
    SDL_RenderCopy(renderer, frame_.get(), &rows, &band);
    SDL_RenderPresent(renderer);
    return;
  }
  drawnOutput_ = output;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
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
