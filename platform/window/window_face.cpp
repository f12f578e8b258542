#include "platform/window/window_face.h"

#include <algorithm>

#include "platform/drawing/changed_rows.h"
#include "platform/drawing/rasteriser.h"
#include "platform/pc/typed_text.h"

namespace window {

namespace {

using pc::timing::Nanoseconds;

using pc::timing::kMillisecond;
constexpr int kCellWidth = static_cast<int>(drawing::CellWidth::Nine);
constexpr Size kPicture{pc::kColumns * kCellWidth, pc::kRows* pc::kGlyphHeight};

}  // namespace

WindowFace::WindowFace(const Options& options)
    : Pump(kMostLag),
      monitor_(kPicture, options.scaling),
      picture_{kPicture.width, kPicture.height,
               std::vector<pc::Rgb>(static_cast<std::size_t>(kPicture.width * kPicture.height))} {}

void WindowFace::Present(const pc::Frame& frame) {
  // Only the rows that changed are drawn again.
  if (const std::optional<drawing::Rows> rows = drawing::ChangedRows(shownState_, frame)) {
    drawing::RasteriseRows(frame, rows->first, rows->last, picture_);
    monitor_.Show(picture_, rows->first * pc::kGlyphHeight,
                  (rows->last + 1) * pc::kGlyphHeight - 1);
  }
  shownState_ = frame;
}

// Every key goes to the pump: SDL's queue is not left unread.
void WindowFace::Wait(std::optional<Nanoseconds> longest, std::size_t /*keyRoom*/,
                      realtime::Arrivals& came) {
  SDL_Event event;
  bool arrived = false;
  if (!longest) {
    arrived = SDL_WaitEvent(&event) != 0;
  } else if (*longest > 0) {
    // SDL waits in whole milliseconds: rounded up, a wait for the next
    // frame is one wake-up, not a second for the rest of a millisecond.
    const auto milliseconds = static_cast<int>((*longest + kMillisecond - 1) / kMillisecond);
    arrived = SDL_WaitEventTimeout(&event, milliseconds) != 0;
  } else {
    SDL_PumpEvents();
  }
  if (arrived) Handle(event, came);
  // What came with it is in SDL's queue already, taken without asking the
  // server again for each.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Handle(event, came);
  }
}

void WindowFace::Handle(const SDL_Event& event, realtime::Arrivals& came) {
  using Kind = realtime::Arrival::Kind;
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window breaks the program off.
      came.push_back({Kind::CtrlBreak});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        monitor_.Refresh();
      }
      break;
    case SDL_KEYDOWN: {
      const KeyPress press = TranslateKeyDown(event.key.keysym);
      if (press.kind == KeyPress::Kind::Key) came.push_back({Kind::Key, press.key});
      if (press.kind == KeyPress::Kind::CtrlBreak) came.push_back({Kind::CtrlBreak});
      // Alt+Enter held down turns fullscreen over once, not with every repeat.
      if (press.kind == KeyPress::Kind::ToggleFullscreen && event.key.repeat == 0) {
        monitor_.ToggleFullscreen();
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const pc::Key key : pc::TypedText(event.text.text)) came.push_back({Kind::Key, key});
      break;
    default:
      break;
  }
}

}  // namespace window
